#include "tests/net/loopback_server.h"

#include <QFile>
#include <QTcpServer>

#include "engine/net/http_request.h"

namespace testnet {

LoopbackServer::LoopbackServer() {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(
        QStringLiteral("python3"),
        {QStringLiteral("-u"), QStringLiteral(TARNEVIK_SOURCE_DIR "/tests/net/http_server.py"),
         records_.path()});
    if (!process_.waitForStarted(10000))
        return;
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(10000))
            return;
    }
    port_ = process_.readLine().trimmed().toInt();
}

LoopbackServer::~LoopbackServer() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString LoopbackServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

QByteArray LoopbackServer::recorded(const QString& name) const {
    QFile file(records_.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

int LoopbackServer::posts() const {
    engine::HttpRequest request(url(QStringLiteral("/posts")));
    return request.send().body.toInt();
}

int ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace testnet
