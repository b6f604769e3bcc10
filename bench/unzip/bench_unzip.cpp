// Extracting a package of 100 MB of this machine's files (half text, half binaries,
// deflated by Info-ZIP zip at its default level), by our reader and by `unzip -o -q`, in
// turns; both check every entry's CRC-32. The two trees are compared byte for byte before
// anything is timed. Times in seconds, lower is better.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "bench/inflate/bench_data.h"
#include "codec/unzip.h"

namespace {

constexpr int kRounds = 3;

size_t DataLimit() {
    const char* mb = std::getenv("TARNEVIK_BENCH_MB");
    return static_cast<size_t>(mb ? std::atof(mb) * 1e6 : 100e6);
}

// Copies the files under `root`, keeping their paths below "/".
bool CopyFiles(const std::vector<std::string>& files, const QString& root) {
    for (const std::string& f : files) {
        const QString from = QString::fromStdString(f);
        const QString to = root + from;
        QDir().mkpath(QFileInfo(to).path());
        if (!QFile::copy(from, to))
            return false;
    }
    return true;
}

// Every file and folder below `root` by relative path, a file with its bytes.
std::map<QString, QByteArray> Tree(const QString& root) {
    std::map<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        QFile file(it.filePath());
        const QString rel = QDir(root).relativeFilePath(it.filePath());
        tree[rel] = it.fileInfo().isDir() || !file.open(QIODevice::ReadOnly)
                        ? QByteArray("<folder>")
                        : file.readAll();
    }
    return tree;
}

// Our extraction of `package` into `folder`; false, with the message, when any entry failed.
bool ExtractOurs(const QString& package, const QString& folder) {
    codec::Unzip zip;
    // A fresh reader has no error: any error of the directory or an entry is the last one.
    if (!zip.ReadDirectory(package) || !zip.ExtractTo(folder) ||
        zip.LastError().error != codec::UnzipError::None) {
        std::fprintf(stderr, "bench unzip: our extraction failed: %s\n",
                     qPrintable(zip.LastError().Message()));
        return false;
    }
    return true;
}

bool Run(const QString& program, const QStringList& args, const QString& workDir = {}) {
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

int main() {
    QTemporaryDir dir;
    const QString source = dir.path() + "/source";
    const QString package = dir.path() + "/package.zip";
    const size_t limit = DataLimit();
    if (!CopyFiles(benchdata::TextFiles(limit / 2), source) ||
        !CopyFiles(benchdata::BinaryFiles(limit / 2), source) ||
        !Run("zip", {"-q", "-r", package, "."}, source)) {
        std::fprintf(stderr, "bench unzip: cannot make the package\n");
        return 1;
    }

    const QString ours = dir.path() + "/ours";
    const QString theirs = dir.path() + "/theirs";
    if (!ExtractOurs(package, ours) || !Run("unzip", {"-o", "-q", package, "-d", theirs})) {
        std::fprintf(stderr, "bench unzip: an extraction failed\n");
        return 1;
    }
    if (Tree(ours) != Tree(theirs)) {
        std::fprintf(stderr, "bench unzip: the two trees differ\n");
        return 1;
    }
    double bestOurs = 1e30;
    double bestTheirs = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        QDir(ours).removeRecursively();
        QDir(theirs).removeRecursively();
        double start = benchdata::Seconds();
        if (!ExtractOurs(package, ours))
            return 1;
        bestOurs = std::min(bestOurs, benchdata::Seconds() - start);

        start = benchdata::Seconds();
        if (!Run("unzip", {"-o", "-q", package, "-d", theirs})) {
            std::fprintf(stderr, "bench unzip: unzip failed\n");
            return 1;
        }
        bestTheirs = std::min(bestTheirs, benchdata::Seconds() - start);
    }
    benchdata::Report("unzip", bestOurs, bestTheirs, "s");
    return 0;
}
