#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>

class QNetworkReply;
class QUrl;

namespace download {

// The download control: fetches one file over HTTP (GET) into `FileName`, resuming an
// earlier, interrupted download of the same address.
//
// While it works, the body received so far lies in the partial file `<FileName>.dl`
// (byte n of it is byte n of the remote file) and the address in the resume file
// `<FileName>.dl.cfg` (the text of `url` exactly as set, UTF-8, no line end). A download
// resumes (asking for "bytes=<partial length>-") only when both files exist and the
// resume file's text equals `url`, blanks at either end aside; otherwise a fresh download
// takes the first free numbered pair (`<name>(1).wfp.dl`, ...) and leaves the other
// files alone. A complete body takes the target name, or the first free numbered name
// when a file of that name exists.
//
// Its course shows only through StateChanged (1 to 10, below) and HttpState; every
// signal is emitted synchronously, so the host's slot runs before the control goes on.
// For every state but 1, 2 and 3, Busy() is already false when it is emitted.
//
// Redirects (301, 302, 303, 307, 308) to http and https addresses are followed, up to 20;
// only the final answer is judged: its status, its length and its Content-Range. A body
// is written only where it belongs: a 200 (or a 206 from byte 0) to a resumed download
// starts the partial file again from byte 0, and a 206 or 416 whose Content-Range does
// not fit the partial file asks again from byte 0 (once) instead of appending.
//
//  1 GetStart accepted            6 GetPause: both files left
//  2 final status line and        7 final status none of 200, 206, 416 (a redirect not
//    headers in                     followed included), or a range that does not fit
//  3 files ready, body follows      even from byte 0: no file touched
//  4 the transfer failed or was   8 the request could not be made (a bad address)
//    cut short: both files left   9 complete: the partial file took the target name
//    for a resume                10 the partial or resume file cannot be written
//  5 GetStop: resume file gone
class WinHttpDown : public QObject {
    Q_OBJECT

public:
    explicit WinHttpDown(QObject* parent = nullptr);
    ~WinHttpDown() override;

    // Full path of the file to produce; read again when the body is complete.
    QString FileName;
    // The address, exactly as the host sets it. Without a scheme, "http://" is put in front.
    QString url;

    // Starts a download, or resumes the partial one of the same address. Does nothing
    // while a download runs.
    void GetStart();
    // Aborts the running download and deletes its resume file (the partial file stays).
    void GetStop();
    // Aborts the running download and leaves both partial files.
    void GetPause();

    bool Busy() const { return busy_; }
    // Where the last complete download was stored; "" until one completes, and when the
    // partial file could not take the target name.
    const QString& SavedFileName() const { return savedFileName_; }
    // A request that receives nothing for this long fails with state 4 (as the system's
    // request object's receive time-out does). 30 s unless changed.
    void SetReceiveTimeout(int milliseconds) { receiveTimeoutMs_ = milliseconds; }

signals:
    // After every chunk of body data: the expected total size, the percentage done (0 to
    // 100), the speed per second and the bytes done, sizes as FormatByteSize texts.
    void HttpState(const QString& totalSize, float percent, const QString& speed,
                   const QString& doneSize);
    void StateChanged(int16_t State);

private:
    // How an answer's body fits the partial file.
    enum class Fit { Append, FromZero, Complete, Unusable };

    void SendRequest(const QUrl& address);
    bool FollowRedirect(QNetworkReply* reply, int status);
    Fit JudgeRange(QNetworkReply* reply, int status) const;
    void OnResponseStart();
    void OnResponseDataAvailable();
    void OnResponseFinished();
    void ChooseFreeNames();
    void ReleaseRequest();
    void ClosePartialFile();
    // Ends the download: not busy, then the state.
    void End(int16_t state);
    bool WritePartial(const QByteArray& bytes);

    QNetworkAccessManager network_;
    QPointer<QNetworkReply> HttpRequest;
    QFile PartialFile;
    QString PartialPath;
    QString ResumeInfoPath;
    qint64 StartOffset = 0;
    qint64 TotalSize = 0;
    qint64 ReceivedBytes = 0;
    QElapsedTimer StartTime;
    bool busy_ = false;
    bool headersSeen_ = false;
    bool dropBody_ = false;
    bool truncate_ = false;   // the partial file starts again from byte 0
    bool restarted_ = false;  // asked again from byte 0 after an answer that did not fit
    int redirects_ = 0;
    qint64 expectedSize_ = -1;  // the whole file's size when the final answer gave it
    QString savedFileName_;
    int receiveTimeoutMs_ = 30000;
};

}  // namespace download
