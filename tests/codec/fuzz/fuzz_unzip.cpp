// Fuzz target of the ZIP reader: every input is an archive, whose directory is read and
// whose entries are extracted into a target folder inside a sentinel folder. Nothing may appear
// outside the target; the sanitizers watch every read and write.
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "codec/unzip.h"

namespace {

struct Sandbox {
    QString root;
    QString archive;
    QString sentinel;
    QString target;

    Sandbox() {
        // Memory-backed when possible: every input makes and removes files.
        char shm[] = "/dev/shm/fuzz_unzip_XXXXXX";
        char tmp[] = "/tmp/fuzz_unzip_XXXXXX";
        char* pattern = ::mkdtemp(shm);
        if (pattern == nullptr)
            pattern = ::mkdtemp(tmp);
        if (pattern == nullptr)
            std::abort();
        root = QString::fromLocal8Bit(pattern);
        archive = root + "/archive.zip";
        sentinel = root + "/sentinel";
        target = sentinel + "/target";
        QDir().mkpath(target);
        // Declared sizes reach 2 GiB: keep files small, and let growing one fail quietly.
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 8 << 20;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~Sandbox() { QDir(root).removeRecursively(); }
};

// Listens to every event, so that their paths run too: each error's message is made.
class Listener : public codec::UnzipObserver {
public:
    void OnError(int32_t, const codec::UnzipFailure& failure) override {
        messageLength += failure.Message().size();
    }
    void OnProgress(int32_t, int32_t, int32_t) override { ++progress; }

    qsizetype messageLength = 0;
    int progress = 0;
};

Sandbox& TheSandbox() {
    static Sandbox sandbox;
    return sandbox;
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Sandbox& sb = TheSandbox();
    {
        QFile f(sb.archive);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    Listener listener;
    codec::Unzip zip(&listener);
    zip.ReadDirectory(sb.archive);
    zip.ExtractTo(sb.target);
    zip.ExtractTo(sb.target, codec::EntryFilter::ByNamePattern(QStringLiteral("*.t?t")));

    if (Entries(sb.root) != QStringList{"archive.zip", "sentinel"} ||
        Entries(sb.sentinel) != QStringList{"target"}) {
        std::abort();  // something escaped the target folder
    }
    QDir(sb.target).removeRecursively();
    QDir().mkpath(sb.target);
    return 0;
}
