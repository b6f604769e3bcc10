/*
 * Builds and serves the bodies that the download tests use, on a loopback HTTP server run by a
 * script. DownloadServer reaches that server only through files in the folder that its
 * ScriptServer hands out through filePath. Served bodies go under "files/", the next reply's
 * behaviour goes in "behaviour", and requests are read back from "requests.log". MakePackage zips
 * (name, contents) pairs with the zip program, FlipBitIn damages one entry of such an archive, and
 * PatternBytes makes bodies that differ byte by byte.
 */
#include "tests/download/download_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace downloadtest {

namespace {

// Creates any missing parent folders first, so a nested path such as "files/one/download/pkg.wfp"
// can be written; a file that cannot be opened is skipped without a report.
void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

}  // namespace

DownloadServer::DownloadServer()
    : server_(QStringLiteral(TARNEVIK_SOURCE_DIR "/tests/download/download_server.py")) {}

QString DownloadServer::host() const {
    return QStringLiteral("127.0.0.1:%1").arg(server_.port());
}

QString DownloadServer::url(const QString& path) const {
    return QStringLiteral("http://") + host() + path;
}

void DownloadServer::addFile(const QString& path, const QByteArray& bytes) {
    Write(server_.filePath(QStringLiteral("files/") + path), bytes);
}

void DownloadServer::addPackage(const QString& path,
                                const QList<QPair<QString, QByteArray>>& files) {
    addFile(path, MakePackage(files));
}

void DownloadServer::nextReply(const QByteArray& behaviour) {
    Write(server_.filePath(QStringLiteral("behaviour")), behaviour);
}

// Returns an empty list before the log exists; blank lines are dropped, so a trailing newline adds
// no entry.
QStringList DownloadServer::requests() const {
    QFile log(server_.filePath(QStringLiteral("requests.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The entries are written under "src/" and zip runs there, so the archive stores the names as
// given; an empty array comes back when zip fails, exceeds 20 seconds or the archive cannot be
// read.
QByteArray MakePackage(const QList<QPair<QString, QByteArray>>& files) {
    QTemporaryDir dir;
    QStringList names;
    for (const auto& [name, bytes] : files) {
        Write(dir.filePath(QStringLiteral("src/") + name), bytes);
        names << name;
    }
    QProcess zip;
    zip.setWorkingDirectory(dir.filePath(QStringLiteral("src")));
    zip.start(
        QStringLiteral("zip"),
        QStringList{QStringLiteral("-q"), QStringLiteral("-r"), dir.filePath("p.zip")} + names);
    if (!zip.waitForFinished(20000) || zip.exitCode() != 0)
        return {};
    QFile archive(dir.filePath(QStringLiteral("p.zip")));
    return archive.open(QIODevice::ReadOnly) ? archive.readAll() : QByteArray();
}

// Walks local headers by signature, reading little-endian fields: name length at 26, extra length
// at 28, compressed size at 18. For "a.txt" with no extra field and 100 data bytes at header
// offset h, data starts at h+35 and byte h+85 gets bit 0x10 flipped.
QByteArray FlipBitIn(const QByteArray& package, const QByteArray& name) {
    const auto u16 = [&package](qsizetype at) {
        return static_cast<uint8_t>(package[at]) | static_cast<uint8_t>(package[at + 1]) << 8;
    };
    const auto u32 = [&](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
    for (qsizetype at = package.indexOf("PK\x03\x04"); at >= 0 && at + 30 <= package.size();
         at = package.indexOf("PK\x03\x04", at + 4)) {
        const int nameLength = u16(at + 26);
        if (package.mid(at + 30, nameLength) != name)
            continue;
        const qsizetype data = at + 30 + nameLength + u16(at + 28);
        const qsizetype middle = data + u32(at + 18) / 2;
        QByteArray damaged = package;
        damaged[middle] = static_cast<char>(damaged[middle] ^ 0x10);
        return damaged;
    }
    return package;
}

// A 32-bit xorshift (shifts 13, 17, 5) started from a constant plus seed; each byte is the low 8
// bits of the state after one step, so equal size and seed give equal bytes.
QByteArray PatternBytes(int size, int seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    uint32_t state = 2463534242u + static_cast<uint32_t>(seed);
    for (int i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = static_cast<char>(state);
    }
    return bytes;
}

}  // namespace downloadtest
