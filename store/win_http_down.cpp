#include "store/win_http_down.h"

#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "store/download_names.h"

namespace store {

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
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != u"http" && scheme != u"https")) {
        End(8);
        return;
    }
    QNetworkRequest request(address);
    request.setRawHeader("Range", "bytes=" + QByteArray::number(StartOffset) + '-');
    // Offsets count bytes of the file itself: no transfer compression may stand between.
    request.setRawHeader("Accept-Encoding", "identity");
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

void WinHttpDown::OnResponseStart() {
    QNetworkReply* reply = HttpRequest;
    if (!reply || headersSeen_)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        return;  // no answer yet
    headersSeen_ = true;
    emit StateChanged(2);
    if (HttpRequest != reply)
        return;

    if (status != 302 && status != 200 && status != 206 && status != 416) {
        ReleaseRequest();
        ClosePartialFile();
        End(7);
        return;
    }
    // A server that ignores the range answers 200 with the whole file: the download starts
    // again from byte 0 rather than appending the file to its own beginning. A 416 says
    // the partial file already holds the whole file; its body is an error page, not data.
    bool truncate = false;
    if (status == 200 && StartOffset > 0) {
        StartOffset = 0;
        truncate = true;
    }
    dropBody_ = status == 416;

    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    TotalSize = (length.isValid() ? length.toLongLong() : 1) + StartOffset;

    PartialFile.setFileName(PartialPath);
    // Unbuffered: each chunk goes to the file in one write, none waits in memory.
    if (!PartialFile.open(QIODevice::ReadWrite | QIODevice::Unbuffered) ||
        (truncate && !PartialFile.resize(0))) {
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
    ClosePartialFile();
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

}  // namespace store
