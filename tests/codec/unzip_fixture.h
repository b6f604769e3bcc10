#pragma once

#include <sys/resource.h>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

#include "codec/unzip.h"
#include "tests/support/qt_print.h"

namespace codectest {

// What an Unzip instance reported to its observer.
struct Events : codec::UnzipObserver {
    std::vector<std::pair<int32_t, QString>> errors;  // (index, message)
    std::vector<std::array<int32_t, 3>> progress;     // (index, pos, size)
    QStringList messages() const;

    void OnError(int32_t index, const codec::UnzipFailure& failure) override;
    void OnProgress(int32_t index, int32_t pos, int32_t size) override;
};

void WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);

// Every entry below `root` by relative path: a file's contents, "<folder>" for a folder,
// "<link> target" for a symbolic link (never followed).
std::map<QString, QByteArray> Tree(const QString& root);

// Runs a program to its end; its exit code, or -1 when it could not run or took too long.
// `output` receives what it wrote to its standard output (through a pipe), `input` is fed
// to its standard input.
int RunTool(const QString& program, const QStringList& args, const QString& workDir = {},
            QByteArray* output = nullptr, const QByteArray& input = {});

// A temporary folder laid out as root/archive.zip and root/sentinel/target, the folder to
// extract into: whatever appears in root or sentinel besides these has escaped.
class Sandbox {
public:
    Sandbox();
    QString root() const { return dir_.path(); }
    QString archive() const { return root() + QStringLiteral("/archive.zip"); }
    QString sentinel() const { return root() + QStringLiteral("/sentinel"); }
    QString target() const { return sentinel() + QStringLiteral("/target"); }
    QString WriteArchive(const QByteArray& bytes) const;
    // Every entry of root outside the target folder and the archive (see Tree): what
    // extraction must leave as it was.
    std::map<QString, QByteArray> Outside() const;

private:
    QTemporaryDir dir_;
};

// While it lives, files of this process cannot grow beyond `bytes` (growing one fails
// with EFBIG instead of raising SIGXFSZ): a full disk, without filling one.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

private:
    struct rlimit old_;
    void (*oldHandler_)(int);
};

}  // namespace codectest
