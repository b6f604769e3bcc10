#include "tests/support/script_server.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <algorithm>

namespace testsupport {

ScriptServer::ScriptServer(const QString& script) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("python3"), {QStringLiteral("-u"), script, folder_.path()});
    // The port line is waited for, not a time: on a loaded two-core machine the interpreter
    // may take many seconds to start. The bound only keeps a server that never answers
    // from holding the test for ever.
    QDeadlineTimer deadline(120000);
    while (!process_.canReadLine()) {
        if (process_.state() == QProcess::NotRunning || deadline.hasExpired())
            return;
        process_.waitForReadyRead(
            static_cast<int>(std::min<qint64>(deadline.remainingTime(), 1000)));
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
