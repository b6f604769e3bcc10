#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "tests/support/script_server.h"

namespace downloadtest {

// The loopback server of download_server.py, serving files that the test puts there;
// started for the lifetime of the object and stopped by its own process id.
class DownloadServer {
public:
    DownloadServer();

    bool started() const { return server_.port() > 0; }
    // "127.0.0.1:<port>": what a host setting holds.
    QString host() const;
    // "http://127.0.0.1:<port>" followed by `path`.
    QString url(const QString& path) const;

    // Serves `bytes` at "/<path>".
    void addFile(const QString& path, const QByteArray& bytes);
    // Serves, at "/<path>", a package made by `zip` from `files` (relative path, contents).
    void addPackage(const QString& path, const QList<QPair<QString, QByteArray>>& files);
    // The next file request misbehaves: "stall N", "drop N", "norange" or "nolength".
    void nextReply(const QByteArray& behaviour);
    // Every GET so far, as "<path> <Range header or ->".
    QStringList requests() const;

private:
    testsupport::ScriptServer server_;
};

// A zip archive made by the `zip` program from `files`.
QByteArray MakePackage(const QList<QPair<QString, QByteArray>>& files);

// `package` with one bit flipped in the middle of the data of its entry `name` (found by
// its local header); the package unchanged when it holds no such entry.
QByteArray FlipBitIn(const QByteArray& package, const QByteArray& name);

// Some bytes that differ from position to position (a body whose pieces cannot be mixed
// up unnoticed).
QByteArray PatternBytes(int size, int seed);

}  // namespace downloadtest
