#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <cstring>

namespace platform {
namespace {

// The descriptor of the lock this process holds, and the folder it stands for. A second
// request for the same folder keeps it; a request for another folder (tests switch
// folders) lets the old one go.
int g_fd = -1;
QString g_folder;

// Canonical when the folder exists, so that two spellings of one folder share a lock.
QString FolderKey(const QString& programFolder) {
    const QString canonical = QFileInfo(programFolder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(programFolder) : canonical;
}

int OpenLockFile(const QString& programFolder) {
    const QByteArray path = QFile::encodeName(InstanceLockPath(programFolder));
    return ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// Takes the lock of `operation` without waiting; true when this process holds it.
bool Lock(const QString& programFolder, int operation) {
    const QString key = FolderKey(programFolder);
    if (g_fd >= 0 && g_folder == key)
        return ::flock(g_fd, operation | LOCK_NB) == 0;
    if (g_fd >= 0)
        ::close(g_fd);
    g_fd = OpenLockFile(programFolder);
    g_folder = key;
    if (g_fd < 0)
        return false;
    if (::flock(g_fd, operation | LOCK_NB) == 0)
        return true;
    ::close(g_fd);
    g_fd = -1;
    g_folder.clear();
    return false;
}

// The socket of the show requests: beside the lock file, under the same name.
QByteArray SocketPath(const QString& programFolder) {
    QString path = InstanceLockPath(programFolder);
    path.chop(QStringLiteral(".lock").size());
    return QFile::encodeName(path + QStringLiteral(".sock"));
}

// The address of `path`; false when the path does not fit a socket address.
bool SocketAddress(const QByteArray& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.constData(), static_cast<size_t>(path.size()));
    return true;
}

bool ConnectOnce(const sockaddr_un& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The connection is the request: nothing is written, so the launcher may close its
    // end at once.
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// True when a launcher holds the lock of `programFolder`: a shared lock cannot be had.
bool LauncherHoldsLock(const QString& programFolder) {
    const int fd = OpenLockFile(programFolder);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

}  // namespace

void ListenForShowRequests(const QString& programFolder, std::function<void()> onRequest) {
    const QByteArray path = SocketPath(programFolder);
    sockaddr_un address;
    if (!SocketAddress(path, &address))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    ::unlink(path.constData());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.constData(), 0600) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    // Lives as long as the launcher; every connection waiting is one request, answered once.
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(
        notifier, &QSocketNotifier::activated, notifier, [fd, onRequest = std::move(onRequest)] {
            bool requested = false;
            for (int client; (client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                ::close(client);
                requested = true;
            }
            if (requested)
                onRequest();
        });
}

bool RequestShow(const QString& programFolder) {
    sockaddr_un address;
    if (!SocketAddress(SocketPath(programFolder), &address))
        return false;
    QElapsedTimer waited;
    waited.start();
    while (!ConnectOnce(address)) {
        if (!LauncherHoldsLock(programFolder) || waited.elapsed() > 2000)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString InstanceLockPath(const QString& programFolder) {
    const QByteArray hash =
        QCryptographicHash::hash(FolderKey(programFolder).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return runtime + QStringLiteral("/tarnevik_one-%1.lock").arg(QString::fromLatin1(hash));
    }
    return QDir::tempPath() + QStringLiteral("/tarnevik_one-%1-%2.lock")
                                  .arg(::getuid())
                                  .arg(QString::fromLatin1(hash));
}

bool AcquireLauncherLock(const QString& programFolder) {
    return Lock(programFolder, LOCK_EX);
}

void HoldScriptLock(const QString& programFolder) {
    Lock(programFolder, LOCK_SH);
}

}  // namespace platform
