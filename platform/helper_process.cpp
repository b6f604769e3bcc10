#include "platform/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/helper_message.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, for poll (rounded up, so that it never spins).
int MsLeft(Clock::time_point deadline) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

enum class Io { Done, TimedOut, Broken };

// Waits until `fd` is ready for `events` or the deadline has passed.
Io WaitReady(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd ready{fd, events, 0};
        const int left = MsLeft(deadline);
        const int n = ::poll(&ready, 1, left);
        if (n > 0)
            return Io::Done;  // readable, writable, or hung up: the next call tells
        if (n < 0 && errno != EINTR)
            return Io::Broken;
        if (n == 0 && left == 0)
            return Io::TimedOut;
    }
}

Io SendAll(int fd, const char* data, qint64 size, Clock::time_point deadline) {
    while (size > 0) {
        const ssize_t put = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (put > 0) {
            data += put;
            size -= put;
        } else if (put < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (const Io waited = WaitReady(fd, POLLOUT, deadline); waited != Io::Done)
                return waited;
        } else {
            return Io::Broken;
        }
    }
    return Io::Done;
}

Io ReceiveAll(int fd, char* data, qint64 size, Clock::time_point deadline) {
    while (size > 0) {
        const ssize_t got = ::recv(fd, data, static_cast<size_t>(size), 0);
        if (got > 0) {
            data += got;
            size -= got;
        } else if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (const Io waited = WaitReady(fd, POLLIN, deadline); waited != Io::Done)
                return waited;
        } else {
            return Io::Broken;  // the end: the helper ended
        }
    }
    return Io::Done;
}

}  // namespace

HelperProcess::HelperProcess(QString program) : program_(std::move(program)) {}

HelperProcess::~HelperProcess() {
    End();
}

bool HelperProcess::Start(QString* failure) {
    if (!QFileInfo(program_).isExecutable()) {
        *failure =
            QStringLiteral("%1 cannot be started: it is missing or not executable").arg(program_);
        return false;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        *failure = QStringLiteral("%1 cannot be started: %2")
                       .arg(program_, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Everything the child needs is made before the fork: after it, only calls that are
    // safe in the child of a process with threads.
    const QByteArray path = QFile::encodeName(program_);
    char* const argv[] = {const_cast<char*>(path.constData()), nullptr};
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);  // the program ended before the signal was asked for
        // Above the standard descriptors first, so that none is overwritten too early
        // (a program started with one of them closed gets them as its first new files).
        const int channel = ::fcntl(ends[1], F_DUPFD, 3);
        const int null = ::fcntl(::open("/dev/null", O_WRONLY | O_CLOEXEC), F_DUPFD, 3);
        if (channel < 0 || null < 0 || ::dup2(channel, 0) < 0 || ::dup2(channel, 1) < 0 ||
            ::dup2(null, 2) < 0 || ::chdir("/") != 0)
            ::_exit(127);
        ::close(channel);
        ::close(null);
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    ::close(ends[1]);
    if (pid < 0) {
        *failure = QStringLiteral("%1 cannot be started: %2")
                       .arg(program_, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(ends[0]);
        return false;
    }
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    pid_ = pid;
    socket_ = ends[0];
    return true;
}

void HelperProcess::End() {
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
}

HelperProcess::Outcome HelperProcess::Ask(const QByteArray& request,
                                          std::chrono::milliseconds limit, QByteArray* answer,
                                          QString* failure) {
    const Clock::time_point deadline = Clock::now() + limit;
    if (pid_ < 0 && !Start(failure))
        return Outcome::Failed;
    const QByteArray length = MessageLength(request.size());
    char answerLength[kMessageLengthBytes];
    Io io = SendAll(socket_, length.constData(), length.size(), deadline);
    if (io == Io::Done)
        io = SendAll(socket_, request.constData(), request.size(), deadline);
    if (io == Io::Done)
        io = ReceiveAll(socket_, answerLength, kMessageLengthBytes, deadline);
    if (io == Io::Done) {
        answer->resize(static_cast<qsizetype>(MessageLengthOf(answerLength)));
        io = ReceiveAll(socket_, answer->data(), answer->size(), deadline);
    }
    if (io == Io::Done)
        return Outcome::Answered;
    End();
    if (io == Io::TimedOut)
        return Outcome::TimedOut;
    *failure = QStringLiteral("%1 ended without an answer").arg(program_);
    return Outcome::Failed;
}

}  // namespace platform
