// Statement pacing: 1000 statements of an unknown word run in script mode. Each statement
// waits 10 ms before it runs, so the reference is 10.0 s; the process should add little to
// that and stay near idle while it waits (its CPU time is printed against the same
// reference).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

extern char** environ;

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
    const double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                       usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench pacing: tarnevik_one failed\n");
        return 1;
    }
    const double ref = 10.0;
    std::printf("bench pacing: ours=%.3fs ref=%.1fs ratio=%.4f\n", wall, ref, wall / ref);
    std::printf("bench pacing-cpu: ours=%.3fs ref=%.1fs ratio=%.4f\n", cpu, ref, cpu / ref);
    return 0;
}
