/*
 * Test helpers around codec::Unzip. Events records what an Unzip reports to its observer.
 * WriteBytes, ReadBytes and Tree write files and take snapshots of them, and RunTool runs an
 * external program. Sandbox gives each test a temporary layout whose outside can be compared
 * before and after extraction. FileSizeLimit caps file growth while it lives, then restores the
 * old limit and the old SIGXFSZ handler.
 */
#include "tests/codec/unzip_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>

namespace codectest {

QStringList Events::messages() const {
    QStringList list;
    for (const auto& e : errors)
        list << e.second;
    return list;
}

void Events::OnError(int32_t index, const codec::UnzipFailure& failure) {
    errors.emplace_back(index, failure.Message());
}

void Events::OnProgress(int32_t index, int32_t pos, int32_t size) {
    progress.push_back({index, pos, size});
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    // Creates the parent folders first so nested paths can be written.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

std::map<QString, QByteArray> Tree(const QString& root) {
    std::map<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = base.relativeFilePath(info.filePath());
        // This check comes before isDir, which follows links, so a link to a folder is recorded as
        // a link.
        if (info.isSymLink()) {
            tree[rel] = "<link> " + QFile::encodeName(info.symLinkTarget());
        } else if (info.isDir()) {
            tree[rel] = "<folder>";
        } else {
            tree[rel] = ReadBytes(info.filePath());
        }
    }
    return tree;
}

int RunTool(const QString& program, const QStringList& args, const QString& workDir,
            QByteArray* output, const QByteArray& input) {
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    // The program's standard error goes to the test's own, so readAll returns standard output
    // only.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return -1;
    p.write(input);
    p.closeWriteChannel();
    // A program still running after two minutes is killed and counts as failed.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (output)
        *output = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

Sandbox::Sandbox() {
    QDir().mkpath(target());
}

QString Sandbox::WriteArchive(const QByteArray& bytes) const {
    WriteBytes(archive(), bytes);
    return archive();
}

std::map<QString, QByteArray> Sandbox::Outside() const {
    std::map<QString, QByteArray> outside;
    for (const auto& [rel, content] : Tree(root())) {
        // The target folder's own entry, sentinel/target, does not match the prefix and stays in
        // the result.
        if (rel != u"archive.zip" && !rel.startsWith(u"sentinel/target/")) {
            outside[rel] = content;
        }
    }
    return outside;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // Ignoring SIGXFSZ makes a write past the limit fail instead of ending the process.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old_;
    // The soft limit cannot exceed the hard one.
    limited.rlim_cur = std::min(bytes, old_.rlim_max);
    ::setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

}  // namespace codectest
