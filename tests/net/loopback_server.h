#pragma once

#include <QByteArray>
#include <QString>

#include "tests/support/script_server.h"

namespace testnet {

// The loopback HTTP server of tests/net/http_server.py, started for the lifetime of the
// object and stopped by its own process id.
class LoopbackServer {
public:
    LoopbackServer();

    bool started() const { return server_.port() > 0; }
    // "http://127.0.0.1:<port>" followed by `path`.
    QString url(const QString& path) const;
    // A file the server recorded for the last POST ("request.body", "part.payload", ...).
    QByteArray recorded(const QString& name) const;
    // The number of POST requests the server has seen.
    int posts() const;

private:
    testsupport::ScriptServer server_;
};

// A loopback port on which nothing listens.
using testsupport::ClosedPort;

}  // namespace testnet
