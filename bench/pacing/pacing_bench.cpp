// Statement pacing: 1000 statements of an unknown word run in script mode; each statement
// waits 10 ms before it runs. The reference, run in the same process just before, is the
// bare form of that waiting: 1000 times a one-shot timerfd armed for 10 ms and a poll until
// it fires. Its wall time is the reference for ours ("pacing"), its CPU time the reference
// for the CPU time of the whole program run ("pacing-cpu").
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>

extern char** environ;

namespace {

double Seconds(const timeval& t) {
    return t.tv_sec + t.tv_usec / 1e6;
}

double CpuSeconds(const rusage& usage) {
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// 1000 waits of 10 ms on a timerfd: the wall and CPU seconds they take.
bool BareWaits(double* wall, double* cpu) {
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    if (fd < 0)
        return false;
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 1000; ++i) {
        itimerspec due{};
        due.it_value.tv_nsec = 10'000'000;
        timerfd_settime(fd, 0, &due, nullptr);
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, -1) != 1) {
        }
        std::uint64_t expiries = 0;
        if (read(fd, &expiries, sizeof expiries) != sizeof expiries)
            return false;
    }
    *wall = clock.nsecsElapsed() / 1e9;
    getrusage(RUSAGE_SELF, &after);
    *cpu = CpuSeconds(after) - CpuSeconds(before);
    close(fd);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString program = folder.filePath("tarnevik_one");
    if (!QFile::copy(QStringLiteral(TARNEVIK_DIST_DIR "/tarnevik_one"), program)) {
        std::fprintf(stderr, "bench pacing: cannot copy tarnevik_one\n");
        return 1;
    }
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    const QString script = folder.filePath("pacing.wf");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    for (int i = 0; i < 1000; ++i)
        file.write("pacing.unknown \"statement\"\r\n");
    file.close();

    double refWall = 0, refCpu = 0;
    if (!BareWaits(&refWall, &refCpu)) {
        std::fprintf(stderr, "bench pacing: the timerfd reference failed\n");
        return 1;
    }

    const QByteArray programBytes = program.toLocal8Bit();
    const QByteArray scriptBytes = script.toLocal8Bit();
    char* const args[] = {const_cast<char*>(programBytes.constData()),
                          const_cast<char*>(scriptBytes.constData()), nullptr};
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args, environ) != 0)
        return 1;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double wall = clock.nsecsElapsed() / 1e9;
    const double cpu = CpuSeconds(usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench pacing: tarnevik_one failed\n");
        return 1;
    }
    std::printf("bench pacing: ours=%.3fs ref=%.3fs ratio=%.4f\n", wall, refWall, wall / refWall);
    std::printf("bench pacing-cpu: ours=%.3fs ref=%.3fs ratio=%.4f\n", cpu, refCpu,
                cpu / std::max(refCpu, 1e-3));
    return 0;
}
