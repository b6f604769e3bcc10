#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testnet {

// The loopback HTTP server of tests/net/http_server.py, started for the lifetime of the
// object and stopped by its own process id.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();

    bool started() const { return port_ > 0; }
    // "http://127.0.0.1:<port>" followed by `path`.
    QString url(const QString& path) const;
    // A file the server recorded for the last POST ("request.body", "part.payload", ...).
    QByteArray recorded(const QString& name) const;
    // The number of POST requests the server has seen.
    int posts() const;

private:
    QTemporaryDir records_;
    QProcess process_;
    int port_ = 0;
};

// A loopback port on which nothing listens.
int ClosedPort();

}  // namespace testnet
