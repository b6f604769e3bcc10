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

// The download control: fetches one file over HTTP (GET) into TargetPath(), resuming an
// earlier, interrupted download of the same address.
//
// While it works, the body received so far lies in the partial file `<target>.dl` (byte n
// of it is byte n of the remote file) and the address in the resume file
// `<target>.dl.cfg` (the text of Address() exactly as set, UTF-8, no line end). A download
// resumes (asking for "bytes=<partial length>-") only when both files exist and the
// resume file's text equals the address, blanks at either end aside; otherwise a fresh
// download takes the first free numbered pair (`<name>(1).wfp.dl`, ...) and leaves the
// other files alone. A complete body takes the target name, or the first free numbered
// name when a file of that name exists.
//
// Its course shows only through StateChanged (below) and ProgressChanged; every signal is
// emitted synchronously, so the host's slot runs before the control goes on. For every
// state but Accepted, AnswerArrived and Receiving, Busy() is already false when it is
// emitted.
//
// Redirects (301, 302, 303, 307, 308) to http and https addresses are followed, up to 20;
// only the final answer is judged: its status, its length and its Content-Range. A body
// is written only where it belongs: a 200 (or a 206 from byte 0) to a resumed download
// starts the partial file again from byte 0, and a 206 or 416 whose Content-Range does
// not fit the partial file asks again from byte 0 (once) instead of appending.
class Download : public QObject {
    Q_OBJECT

public:
    // The course of a download. The numbers are the ones a host shows (the store window
    // picks its caption by them); StateNumber gives them.
    enum class State : int16_t {
        Accepted = 1,          // Start accepted, no request made yet
        AnswerArrived = 2,     // the final answer's status line and headers are in
        Receiving = 3,         // both files ready, the body follows
        TransferFailed = 4,    // the transfer failed or was cut short: both files left
        Stopped = 5,           // Stop: the resume file is gone, the partial file stays
        Paused = 6,            // Pause: both files left
        Refused = 7,           // a final status none of 200, 206, 416 (a redirect not
                               // followed included), or a range that does not fit even
                               // from byte 0: no file touched
        BadAddress = 8,        // the request could not be made
        Completed = 9,         // the partial file took the target name
        FileNotWritable = 10,  // the partial or resume file cannot be written
    };
    Q_ENUM(State)

    explicit Download(QObject* parent = nullptr);
    ~Download() override;

    // Full path of the file to produce; read again when the body is complete.
    const QString& TargetPath() const { return targetPath_; }
    void SetTargetPath(const QString& path) { targetPath_ = path; }
    // The address, exactly as the host sets it. Without a scheme, "http://" is put in front.
    const QString& Address() const { return address_; }
    void SetAddress(const QString& address) { address_ = address; }

    // Starts a download, or resumes the partial one of the same address. Does nothing
    // while a download runs.
    void Start();
    // Aborts the running download and deletes its resume file (the partial file stays).
    void Stop();
    // Aborts the running download and leaves both partial files.
    void Pause();

    bool Busy() const { return busy_; }
    // Where the last complete download was stored; "" until one completes, and when the
    // partial file could not take the target name.
    const QString& SavedPath() const { return savedPath_; }
    // A request that receives nothing for this long fails with TransferFailed. 30 s unless
    // changed.
    void SetReceiveTimeout(int milliseconds) { receiveTimeoutMs_ = milliseconds; }

signals:
    // After every chunk of body data: the expected total size, the percentage done (0 to
    // 100), the speed per second and the bytes done, sizes as FormatByteSize texts.
    void ProgressChanged(const QString& totalSize, float percent, const QString& speed,
                         const QString& doneSize);
    void StateChanged(download::Download::State state);

private:
    // How an answer's body fits the partial file.
    enum class Fit { Append, FromZero, Complete, Unusable };

    void SendRequest(const QUrl& address);
    bool FollowRedirect(QNetworkReply* reply, int status);
    Fit JudgeRange(QNetworkReply* reply, int status) const;
    void OnHeadersArrived();
    void OnBodyData();
    void OnReplyFinished();
    void ChooseFreeNames();
    void ReleaseRequest();
    void ClosePartialFile();
    // Ends the download: not busy, then the state.
    void End(State state);
    bool WritePartial(const QByteArray& bytes);

    QString targetPath_;
    QString address_;
    QNetworkAccessManager network_;
    QPointer<QNetworkReply> request_;  // the request of the current download
    QFile partialFile_;                // open while the body is written
    QString partialPath_;              // the target path and ".dl", or a numbered variant
    QString resumeInfoPath_;           // the partial path and ".cfg"
    qint64 startOffset_ = 0;           // bytes in the partial file when the body began
    qint64 totalSize_ = 0;             // the expected size of the whole file
    qint64 receivedBytes_ = 0;         // body bytes of this download, not counting the offset
    QElapsedTimer startTime_;          // since the body began
    bool busy_ = false;
    bool headersSeen_ = false;
    bool dropBody_ = false;
    bool truncate_ = false;   // the partial file starts again from byte 0
    bool restarted_ = false;  // asked again from byte 0 after an answer that did not fit
    int redirects_ = 0;
    qint64 expectedSize_ = -1;  // the whole file's size when the final answer gave it
    QString savedPath_;
    int receiveTimeoutMs_ = 30000;
};

// The number hosts show for `state` (1 to 10).
constexpr int StateNumber(Download::State state) {
    return static_cast<int>(state);
}

}  // namespace download
