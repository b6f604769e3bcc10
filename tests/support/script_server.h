#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A loopback server written in Python, run as `python3 -u <script> <folder>` with a
// temporary folder of its own (where the test and the server exchange files) for the
// lifetime of the object, and stopped by its own process id. The script prints the port
// it listens on as its first line; its errors go to the test's.
class ScriptServer {
public:
    explicit ScriptServer(const QString& script);
    ~ScriptServer();

    // The server's port; 0 when it did not start.
    int port() const { return port_; }
    // `name` in the server's folder.
    QString filePath(const QString& name) const { return folder_.filePath(name); }

private:
    QTemporaryDir folder_;
    QProcess process_;
    int port_ = 0;
};

// A loopback port on which nothing listens.
int ClosedPort();

}  // namespace testsupport
