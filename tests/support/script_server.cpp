#include "tests/support/script_server.h"

#include <QTcpServer>

namespace testsupport {

ScriptServer::ScriptServer(const QString& script) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("python3"), {QStringLiteral("-u"), script, folder_.path()});
    if (!process_.waitForStarted(10000))
        return;
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(10000))
            return;
    }
    port_ = process_.readLine().trimmed().toInt();
}

ScriptServer::~ScriptServer() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

int ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace testsupport
