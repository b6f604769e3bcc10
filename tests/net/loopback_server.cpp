/*
 * Wraps a script server running tests/net/http_server.py: URLs are built from its port, recorded
 * files are read through its file paths, and the POST count comes from the server's /posts page.
 */
#include "tests/net/loopback_server.h"

#include <QFile>

#include "engine/net/http_request.h"

namespace testnet {

LoopbackServer::LoopbackServer()
    : server_(QStringLiteral(TARNEVIK_SOURCE_DIR "/tests/net/http_server.py")) {}

QString LoopbackServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.port()).arg(path);
}

QByteArray LoopbackServer::recorded(const QString& name) const {
    QFile file(server_.filePath(name));
    // A file the server never recorded reads as empty bytes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

int LoopbackServer::posts() const {
    engine::HttpRequest request(url(QStringLiteral("/posts")));
    return request.send().body.toInt();
}

}  // namespace testnet
