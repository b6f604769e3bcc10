#include "download/win_http_down.h"

#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

#include "download/download_names.h"

namespace download {

namespace {

// The request's address: `url` unchanged when it starts with "http://" or "https://"
// (blanks at its ends and letter case aside), else "http://" put in front of it.
QString RequestAddress(const QString& url) {
    const QString head = url.trimmed();
    if (head.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
        head.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return url;
    return QStringLiteral("http://") + url;
}

bool HasFolderPart(const QString& path) {
    return !path.trimmed().isEmpty() && path.contains(u'/');
}

bool IsWebAddress(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == u"http" || scheme == u"https");
}

// As many redirects as the script engine's HTTP fetch follows.
constexpr int kMaxRedirects = 20;

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The "Content-Range" of a 206 ("bytes 1000-1999/2000", the total perhaps "*") or of a
// 416 ("bytes */2000"). A total that is not given is -1.
struct ContentRange {
    bool valid = false;
    qint64 first = -1;
    qint64 last = -1;
    qint64 total = -1;
};

ContentRange ParseContentRange(const QByteArray& header) {
    static const QRegularExpression satisfied(
        QStringLiteral(R"(^\s*bytes\s+(\d+)-(\d+)/(\d+|\*)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression unsatisfied(QStringLiteral(R"(^\s*bytes\s+\*/(\d+)\s*$)"),
                                                QRegularExpression::CaseInsensitiveOption);
    ContentRange range;
    const QString text = QString::fromLatin1(header);
    QRegularExpressionMatch m = satisfied.match(text);
    if (m.hasMatch()) {
        range.first = m.captured(1).toLongLong(&range.valid);
        range.last = m.captured(2).toLongLong();
        if (m.captured(3) != u"*")
            range.total = m.captured(3).toLongLong();
        range.valid = range.valid && range.last >= range.first &&
                      (range.total < 0 || range.total > range.last);
        return range;
    }
    m = unsatisfied.match(text);
    if (m.hasMatch())
        range.total = m.captured(1).toLongLong(&range.valid);
    return range;
}

}  // namespace

WinHttpDown::WinHttpDown(QObject* parent) : QObject(parent) {}

WinHttpDown::~WinHttpDown() {
    ReleaseRequest();
    ClosePartialFile();
}

void WinHttpDown::GetStart() {
    if (busy_)
        return;
    busy_ = true;
    ReceivedBytes = 0;
    headersSeen_ = false;
    dropBody_ = false;
    emit StateChanged(1);
    if (!busy_ || HttpRequest)
        return;  // the host stopped it, or started another, from its slot

    PartialPath = FileName + QStringLiteral(".dl");
    ResumeInfoPath = FileName + QStringLiteral(".dl.cfg");
    // A bare name has no folder to put numbered files in: it is refused as a file that
    // cannot be written, before anything is made.
    if (!HasFolderPart(FileName)) {
        End(10);
        return;
    }
    const bool hasPartial = QFileInfo::exists(PartialPath);
    const bool hasResume = QFileInfo::exists(ResumeInfoPath);
    StartOffset = 0;
    if (hasPartial && hasResume) {
        QFile resume(ResumeInfoPath);
        const QString saved =
            resume.open(QIODevice::ReadOnly) ? QString::fromUtf8(resume.readAll()) : QString();
        if (resume.isOpen() && saved.trimmed() == url.trimmed()) {
            StartOffset = QFileInfo(PartialPath).size();
        } else {
            ChooseFreeNames();
        }
    } else if (hasPartial || hasResume) {
        ChooseFreeNames();
    }

    const QUrl address(RequestAddress(url).trimmed(), QUrl::StrictMode);
    if (!IsWebAddress(address)) {
        End(8);
        return;
    }
    redirects_ = 0;
    restarted_ = false;
    truncate_ = false;
    SendRequest(address);
}

// Redirects are followed here rather than by the network layer, which would show the
// redirect's own headers first: only the final answer is judged and written.
void WinHttpDown::SendRequest(const QUrl& address) {
    headersSeen_ = false;
    QNetworkRequest request(address);
    request.setRawHeader("Range", "bytes=" + QByteArray::number(StartOffset) + '-');
    // Offsets count bytes of the file itself: no transfer compression may stand between.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(receiveTimeoutMs_);
    QNetworkReply* reply = network_.get(request);
    HttpRequest = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &WinHttpDown::OnResponseStart);
    connect(reply, &QNetworkReply::readyRead, this, &WinHttpDown::OnResponseDataAvailable);
    connect(reply, &QNetworkReply::finished, this, &WinHttpDown::OnResponseFinished);
}

void WinHttpDown::ChooseFreeNames() {
    for (int i = 1;; ++i) {
        const QString name = NumberedFileName(FileName, i);
        const QString partial = name + QStringLiteral(".dl");
        const QString resume = name + QStringLiteral(".dl.cfg");
        if (!QFileInfo::exists(partial) && !QFileInfo::exists(resume)) {
            PartialPath = partial;
            ResumeInfoPath = resume;
            return;
        }
    }
}

// A redirect to an http or https address is followed while fewer than kMaxRedirects have
// been; the answer that is not followed is the final one.
bool WinHttpDown::FollowRedirect(QNetworkReply* reply, int status) {
    if (!IsRedirect(status) || redirects_ >= kMaxRedirects)
        return false;
    const QByteArray location = reply->rawHeader("Location").trimmed();
    const QUrl next = reply->url().resolved(QUrl(QString::fromUtf8(location)));
    if (location.isEmpty() || !IsWebAddress(next))
        return false;
    ++redirects_;
    ReleaseRequest();
    SendRequest(next);
    return true;
}

// How the final answer's body fits the partial file of StartOffset bytes.
//
// Format notes: a 200 holds the whole file; a 206 the bytes its Content-Range names,
// which must begin where the partial file ends (or at 0, which is a whole file again);
// a 416 says the range asked for begins at or past the end, and its Content-Range
// "bytes */<total>" must then name the partial file's own length (without one, the
// partial file is taken as complete).
WinHttpDown::Fit WinHttpDown::JudgeRange(QNetworkReply* reply, int status) const {
    if (status == 200)
        return StartOffset == 0 ? Fit::Append : Fit::FromZero;
    const bool hasRange = reply->hasRawHeader("Content-Range");
    const ContentRange range = ParseContentRange(reply->rawHeader("Content-Range"));
    if (status == 416) {
        if (!hasRange)
            return Fit::Complete;
        return range.valid && range.first < 0 && range.total == StartOffset ? Fit::Complete
                                                                            : Fit::Unusable;
    }
    if (status != 206 || !range.valid || range.first < 0)
        return Fit::Unusable;
    if (range.first == StartOffset)
        return Fit::Append;
    return range.first == 0 ? Fit::FromZero : Fit::Unusable;
}

void WinHttpDown::OnResponseStart() {
    QNetworkReply* reply = HttpRequest;
    if (!reply || headersSeen_)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        return;  // no answer yet
    if (FollowRedirect(reply, status))
        return;
    const bool accepted = status == 200 || status == 206 || status == 416;
    const Fit fit = accepted ? JudgeRange(reply, status) : Fit::Unusable;
    // An answer that does not fit the partial file is never appended to it: the file is
    // asked for again from byte 0, once.
    if (accepted && fit == Fit::Unusable && !restarted_) {
        restarted_ = true;
        truncate_ = true;
        StartOffset = 0;
        const QUrl address = reply->url();
        ReleaseRequest();
        SendRequest(address);
        return;
    }
    headersSeen_ = true;
    emit StateChanged(2);
    if (HttpRequest != reply)
        return;

    if (!accepted || fit == Fit::Unusable) {
        ReleaseRequest();
        ClosePartialFile();
        End(7);
        return;
    }
    if (fit == Fit::FromZero) {
        StartOffset = 0;
        truncate_ = true;
    }
    // A 416 says the partial file already holds the whole file; its body is an error
    // page, not data.
    dropBody_ = fit == Fit::Complete;

    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    TotalSize = (length.isValid() ? length.toLongLong() : 1) + StartOffset;
    expectedSize_ = -1;
    if (status == 206) {
        const qint64 total = ParseContentRange(reply->rawHeader("Content-Range")).total;
        expectedSize_ = total >= 0 ? total : (length.isValid() ? TotalSize : -1);
    } else if (status == 200 && length.isValid()) {
        expectedSize_ = TotalSize;
    }

    PartialFile.setFileName(PartialPath);
    // Unbuffered: each chunk goes to the file in one write, none waits in memory.
    if (!PartialFile.open(QIODevice::ReadWrite | QIODevice::Unbuffered) ||
        (truncate_ && !PartialFile.resize(0))) {
        ReleaseRequest();
        ClosePartialFile();
        End(10);
        return;
    }
    QFile resume(ResumeInfoPath);
    const QByteArray text = url.toUtf8();
    if (!resume.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        resume.write(text) != text.size()) {
        resume.close();
        ReleaseRequest();
        ClosePartialFile();
        End(10);
        return;
    }
    resume.close();
    PartialFile.seek(StartOffset);
    StartTime.start();
    emit StateChanged(3);
}

bool WinHttpDown::WritePartial(const QByteArray& bytes) {
    if (dropBody_ || bytes.isEmpty())
        return true;
    return PartialFile.write(bytes) == bytes.size();
}

void WinHttpDown::OnResponseDataAvailable() {
    QNetworkReply* reply = HttpRequest;
    if (!reply || !headersSeen_ || !PartialFile.isOpen())
        return;
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty())
        return;
    // A chunk that cannot be written (a full disk) ends the download as a failed transfer:
    // the partial file holds what was written, so a later start resumes from there.
    if (!WritePartial(chunk)) {
        ReleaseRequest();
        ClosePartialFile();
        End(4);
        return;
    }
    ReceivedBytes += chunk.size();
    const qint64 done = StartOffset + ReceivedBytes;
    float percent =
        TotalSize > 0 ? static_cast<float>(double(done) / double(TotalSize) * 100) : 100.0f;
    if (percent > 100)
        percent = 100;
    const double elapsed = StartTime.isValid() ? StartTime.nsecsElapsed() / 1e9 : 0;
    const double speed = elapsed > 0 ? double(ReceivedBytes) / elapsed : 0;
    emit HttpState(FormatByteSize(double(TotalSize)), percent, FormatByteSize(speed),
                   FormatByteSize(double(done)));
}

void WinHttpDown::OnResponseFinished() {
    QNetworkReply* reply = HttpRequest;
    if (!reply)
        return;
    // The network layer counts every status from 400 on as an error; the 416 accepted above
    // is none, only a failure of the transfer itself is.
    const QNetworkReply::NetworkError error = reply->error();
    const bool statusError =
        error >= QNetworkReply::ContentAccessDenied && error < QNetworkReply::ProtocolUnknownError;
    if (!headersSeen_ || (error != QNetworkReply::NoError && !(dropBody_ && statusError))) {
        ReleaseRequest();
        ClosePartialFile();
        End(4);
        return;
    }
    OnResponseDataAvailable();  // whatever arrived with the end
    if (HttpRequest != reply)
        return;
    ReleaseRequest();
    // A body that ends before the size its answer gave (a range that stops short of the
    // end) is a transfer cut short: both files stay for a resume.
    const bool whole = dropBody_ || expectedSize_ < 0 || PartialFile.size() == expectedSize_;
    ClosePartialFile();
    if (!whole) {
        End(4);
        return;
    }
    if (QFileInfo::exists(ResumeInfoPath))
        QFile::remove(ResumeInfoPath);
    QString target = FileName;
    for (int i = 1; QFileInfo::exists(target); ++i)
        target = NumberedFileName(FileName, i);
    savedFileName_ = QFile::rename(PartialPath, target) ? target : QString();
    End(9);
}

void WinHttpDown::GetStop() {
    if (!busy_)
        return;
    ReleaseRequest();
    ClosePartialFile();
    if (!ResumeInfoPath.isEmpty() && QFileInfo::exists(ResumeInfoPath))
        QFile::remove(ResumeInfoPath);
    End(5);
}

void WinHttpDown::GetPause() {
    if (!busy_)
        return;
    ReleaseRequest();
    ClosePartialFile();
    End(6);
}

void WinHttpDown::ReleaseRequest() {
    QNetworkReply* reply = HttpRequest;
    HttpRequest = nullptr;
    if (!reply)
        return;
    disconnect(reply, nullptr, this, nullptr);
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
}

void WinHttpDown::ClosePartialFile() {
    if (PartialFile.isOpen())
        PartialFile.close();
}

void WinHttpDown::End(int16_t state) {
    busy_ = false;
    emit StateChanged(state);
}

}  // namespace download
