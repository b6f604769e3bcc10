#include "download/download.h"

#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

#include "download/download_names.h"

namespace download {

namespace {

// The request's address: `address` unchanged when it starts with "http://" or "https://"
// (blanks at its ends and letter case aside), else "http://" put in front of it.
QString RequestAddress(const QString& address) {
    const QString head = address.trimmed();
    if (head.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
        head.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return address;
    return QStringLiteral("http://") + address;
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

Download::Download(QObject* parent) : QObject(parent) {}

Download::~Download() {
    ReleaseRequest();
    ClosePartialFile();
}

void Download::Start() {
    if (busy_)
        return;
    busy_ = true;
    receivedBytes_ = 0;
    headersSeen_ = false;
    dropBody_ = false;
    emit StateChanged(State::Accepted);
    if (!busy_ || request_)
        return;  // the host stopped it, or started another, from its slot

    partialPath_ = targetPath_ + QStringLiteral(".dl");
    resumeInfoPath_ = targetPath_ + QStringLiteral(".dl.cfg");
    // A bare name has no folder to put numbered files in: it is refused as a file that
    // cannot be written, before anything is made.
    if (!HasFolderPart(targetPath_)) {
        End(State::FileNotWritable);
        return;
    }
    const bool hasPartial = QFileInfo::exists(partialPath_);
    const bool hasResume = QFileInfo::exists(resumeInfoPath_);
    startOffset_ = 0;
    if (hasPartial && hasResume) {
        QFile resume(resumeInfoPath_);
        const QString saved =
            resume.open(QIODevice::ReadOnly) ? QString::fromUtf8(resume.readAll()) : QString();
        if (resume.isOpen() && saved.trimmed() == address_.trimmed()) {
            startOffset_ = QFileInfo(partialPath_).size();
        } else {
            ChooseFreeNames();
        }
    } else if (hasPartial || hasResume) {
        ChooseFreeNames();
    }

    const QUrl address(RequestAddress(address_).trimmed(), QUrl::StrictMode);
    if (!IsWebAddress(address)) {
        End(State::BadAddress);
        return;
    }
    redirects_ = 0;
    restarted_ = false;
    truncate_ = false;
    SendRequest(address);
}

// Redirects are followed here rather than by the network layer, which would show the
// redirect's own headers first: only the final answer is judged and written.
void Download::SendRequest(const QUrl& address) {
    headersSeen_ = false;
    QNetworkRequest request(address);
    request.setRawHeader("Range", "bytes=" + QByteArray::number(startOffset_) + '-');
    // Offsets count bytes of the file itself: no transfer compression may stand between.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(receiveTimeoutMs_);
    QNetworkReply* reply = network_.get(request);
    request_ = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &Download::OnHeadersArrived);
    connect(reply, &QNetworkReply::readyRead, this, &Download::OnBodyData);
    connect(reply, &QNetworkReply::finished, this, &Download::OnReplyFinished);
}

void Download::ChooseFreeNames() {
    for (int i = 1;; ++i) {
        const QString name = NumberedFileName(targetPath_, i);
        const QString partial = name + QStringLiteral(".dl");
        const QString resume = name + QStringLiteral(".dl.cfg");
        if (!QFileInfo::exists(partial) && !QFileInfo::exists(resume)) {
            partialPath_ = partial;
            resumeInfoPath_ = resume;
            return;
        }
    }
}

// A redirect to an http or https address is followed while fewer than kMaxRedirects have
// been; the answer that is not followed is the final one.
bool Download::FollowRedirect(QNetworkReply* reply, int status) {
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

// How the final answer's body fits the partial file of startOffset_ bytes.
//
// Format notes: a 200 holds the whole file; a 206 the bytes its Content-Range names,
// which must begin where the partial file ends (or at 0, which is a whole file again);
// a 416 says the range asked for begins at or past the end, and its Content-Range
// "bytes */<total>" must then name the partial file's own length (without one, the
// partial file is taken as complete).
Download::Fit Download::JudgeRange(QNetworkReply* reply, int status) const {
    if (status == 200)
        return startOffset_ == 0 ? Fit::Append : Fit::FromZero;
    const bool hasRange = reply->hasRawHeader("Content-Range");
    const ContentRange range = ParseContentRange(reply->rawHeader("Content-Range"));
    if (status == 416) {
        if (!hasRange)
            return Fit::Complete;
        return range.valid && range.first < 0 && range.total == startOffset_ ? Fit::Complete
                                                                             : Fit::Unusable;
    }
    if (status != 206 || !range.valid || range.first < 0)
        return Fit::Unusable;
    if (range.first == startOffset_)
        return Fit::Append;
    return range.first == 0 ? Fit::FromZero : Fit::Unusable;
}

void Download::OnHeadersArrived() {
    QNetworkReply* reply = request_;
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
        startOffset_ = 0;
        const QUrl address = reply->url();
        ReleaseRequest();
        SendRequest(address);
        return;
    }
    headersSeen_ = true;
    emit StateChanged(State::AnswerArrived);
    if (request_ != reply)
        return;

    if (!accepted || fit == Fit::Unusable) {
        ReleaseRequest();
        ClosePartialFile();
        End(State::Refused);
        return;
    }
    if (fit == Fit::FromZero) {
        startOffset_ = 0;
        truncate_ = true;
    }
    // A 416 says the partial file already holds the whole file; its body is an error
    // page, not data.
    dropBody_ = fit == Fit::Complete;

    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    totalSize_ = (length.isValid() ? length.toLongLong() : 1) + startOffset_;
    expectedSize_ = -1;
    if (status == 206) {
        const qint64 total = ParseContentRange(reply->rawHeader("Content-Range")).total;
        expectedSize_ = total >= 0 ? total : (length.isValid() ? totalSize_ : -1);
    } else if (status == 200 && length.isValid()) {
        expectedSize_ = totalSize_;
    }

    partialFile_.setFileName(partialPath_);
    // Unbuffered: each chunk goes to the file in one write, none waits in memory.
    if (!partialFile_.open(QIODevice::ReadWrite | QIODevice::Unbuffered) ||
        (truncate_ && !partialFile_.resize(0))) {
        ReleaseRequest();
        ClosePartialFile();
        End(State::FileNotWritable);
        return;
    }
    QFile resume(resumeInfoPath_);
    const QByteArray text = address_.toUtf8();
    if (!resume.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        resume.write(text) != text.size()) {
        resume.close();
        ReleaseRequest();
        ClosePartialFile();
        End(State::FileNotWritable);
        return;
    }
    resume.close();
    partialFile_.seek(startOffset_);
    startTime_.start();
    emit StateChanged(State::Receiving);
}

bool Download::WritePartial(const QByteArray& bytes) {
    if (dropBody_ || bytes.isEmpty())
        return true;
    return partialFile_.write(bytes) == bytes.size();
}

void Download::OnBodyData() {
    QNetworkReply* reply = request_;
    if (!reply || !headersSeen_ || !partialFile_.isOpen())
        return;
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty())
        return;
    // A chunk that cannot be written (a full disk) ends the download as a failed transfer:
    // the partial file holds what was written, so a later start resumes from there.
    if (!WritePartial(chunk)) {
        ReleaseRequest();
        ClosePartialFile();
        End(State::TransferFailed);
        return;
    }
    receivedBytes_ += chunk.size();
    const qint64 done = startOffset_ + receivedBytes_;
    float percent =
        totalSize_ > 0 ? static_cast<float>(double(done) / double(totalSize_) * 100) : 100.0f;
    if (percent > 100)
        percent = 100;
    const double elapsed = startTime_.isValid() ? startTime_.nsecsElapsed() / 1e9 : 0;
    const double speed = elapsed > 0 ? double(receivedBytes_) / elapsed : 0;
    emit ProgressChanged(FormatByteSize(double(totalSize_)), percent, FormatByteSize(speed),
                         FormatByteSize(double(done)));
}

void Download::OnReplyFinished() {
    QNetworkReply* reply = request_;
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
        End(State::TransferFailed);
        return;
    }
    OnBodyData();  // whatever arrived with the end
    if (request_ != reply)
        return;
    ReleaseRequest();
    // A body that ends before the size its answer gave (a range that stops short of the
    // end) is a transfer cut short: both files stay for a resume.
    const bool whole = dropBody_ || expectedSize_ < 0 || partialFile_.size() == expectedSize_;
    ClosePartialFile();
    if (!whole) {
        End(State::TransferFailed);
        return;
    }
    if (QFileInfo::exists(resumeInfoPath_))
        QFile::remove(resumeInfoPath_);
    QString target = targetPath_;
    for (int i = 1; QFileInfo::exists(target); ++i)
        target = NumberedFileName(targetPath_, i);
    savedPath_ = QFile::rename(partialPath_, target) ? target : QString();
    End(State::Completed);
}

void Download::Stop() {
    if (!busy_)
        return;
    ReleaseRequest();
    ClosePartialFile();
    if (!resumeInfoPath_.isEmpty() && QFileInfo::exists(resumeInfoPath_))
        QFile::remove(resumeInfoPath_);
    End(State::Stopped);
}

void Download::Pause() {
    if (!busy_)
        return;
    ReleaseRequest();
    ClosePartialFile();
    End(State::Paused);
}

void Download::ReleaseRequest() {
    QNetworkReply* reply = request_;
    request_ = nullptr;
    if (!reply)
        return;
    disconnect(reply, nullptr, this, nullptr);
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
}

void Download::ClosePartialFile() {
    if (partialFile_.isOpen())
        partialFile_.close();
}

void Download::End(State state) {
    busy_ = false;
    emit StateChanged(state);
}

}  // namespace download
