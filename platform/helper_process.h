#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QString>
#include <chrono>

namespace platform {

// A helper program that answers requests one at a time: each request and each answer
// travels on the helper's standard input and output as a message (helper_message.h). The
// helper is started on the first request
// and kept for the next ones. A request that is not answered in time ends the helper
// outright (SIGKILL, by its process id), whatever it is doing, and the next request
// starts it afresh.
//
// The helper holds nothing of the program's: its standard error is /dev/null, its working
// folder the root, and it is ended with the program (the parent-death signal, and the end
// of its input).
class HelperProcess {
public:
    explicit HelperProcess(QString program);
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    enum class Outcome {
        Answered,  // *answer holds the helper's answer
        TimedOut,  // no answer within the limit: the helper was ended
        Failed,    // the helper could not be started or ended on its own; *failure says why
    };

    // Sends `request` and waits, without handling events, until the answer has arrived or
    // `limit` has passed.
    Outcome Ask(const QByteArray& request, std::chrono::milliseconds limit, QByteArray* answer,
                QString* failure);

private:
    bool Start(QString* failure);
    void End();

    QString program_;
    pid_t pid_ = -1;
    int socket_ = -1;  // our end of the helper's standard input and output
};

}  // namespace platform
