#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {

// The descriptor of the lock this process holds, and the folder it stands for. A second
// request for the same folder keeps it; a request for another folder (tests switch
// folders) lets the old one go.
int g_fd = -1;
QString g_folder;
// The socket of the show requests this process listens on, and its watcher.
int g_listenFd = -1;
QSocketNotifier* g_listener = nullptr;

// Canonical when the folder exists, so that two spellings of one folder share a lock.
QString FolderKey(const QString& programFolder) {
    const QString canonical = QFileInfo(programFolder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(programFolder) : canonical;
}

// What is locked for `programFolder`: its lock file, made when missing (readable by all,
// so that another user of the folder can lock it too); where this user can neither make
// nor open it, the folder itself. A lock file is preferred because a folder cannot be
// locked exclusively on network file systems.
int OpenLock(const QString& programFolder) {
    const QByteArray file = QFile::encodeName(InstanceLockPath(programFolder));
    int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const QByteArray folder = QFile::encodeName(FolderKey(programFolder));
        fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    return fd;
}

// Takes the lock of `operation` without waiting; true when this process holds it.
bool Lock(const QString& programFolder, int operation) {
    const QString key = FolderKey(programFolder);
    if (g_fd >= 0 && g_folder == key)
        return ::flock(g_fd, operation | LOCK_NB) == 0;
    if (g_fd >= 0)
        ::close(g_fd);
    g_fd = OpenLock(programFolder);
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

// The address of the show requests for the lock open as `lockFd`: a name in the abstract
// socket namespace, which no environment variable moves and no file system holds, made of
// the user's id and the identity of the locked file. False when the file cannot be read.
bool ShowAddress(int lockFd, sockaddr_un* address, socklen_t* length) {
    struct stat info;
    if (::fstat(lockFd, &info) != 0)
        return false;
    const QByteArray name = QStringLiteral("tarnevik_one-show-%1-%2-%3")
                                .arg(::getuid())
                                .arg(static_cast<qulonglong>(info.st_dev))
                                .arg(static_cast<qulonglong>(info.st_ino))
                                .toLatin1();
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    // The first byte of an abstract name is NUL; its length is given, not terminated.
    std::memcpy(address->sun_path + 1, name.constData(), static_cast<size_t>(name.size()));
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return true;
}

bool ConnectOnce(const sockaddr_un& address, socklen_t length) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The connection is the request: nothing is written, so the launcher may close its
    // end at once.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return connected;
}

// True when a launcher holds the lock of `programFolder`: a shared lock cannot be had.
bool LauncherHoldsLock(const QString& programFolder) {
    const int fd = OpenLock(programFolder);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// An abstract name can be reached by every user: only a connection of our own user asks.
bool FromThisUser(int client) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

}  // namespace

void ListenForShowRequests(const QString& programFolder, std::function<void()> onRequest) {
    sockaddr_un address;
    socklen_t length = 0;
    if (g_fd < 0 || g_folder != FolderKey(programFolder) || !ShowAddress(g_fd, &address, &length))
        return;
    // A launcher made again in this process (tests do) takes the requests over.
    delete g_listener;
    g_listener = nullptr;
    if (g_listenFd >= 0)
        ::close(g_listenFd);
    g_listenFd = -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    // Lives as long as the launcher; every connection waiting is one request, answered once.
    g_listenFd = fd;
    g_listener = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(g_listener, &QSocketNotifier::activated, g_listener,
                     [fd, onRequest = std::move(onRequest)] {
                         bool requested = false;
                         for (int client;
                              (client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                             requested = FromThisUser(client) || requested;
                             ::close(client);
                         }
                         if (requested)
                             onRequest();
                     });
}

bool RequestShow(const QString& programFolder) {
    const int lockFd = OpenLock(programFolder);
    if (lockFd < 0)
        return false;
    sockaddr_un address;
    socklen_t length = 0;
    const bool named = ShowAddress(lockFd, &address, &length);
    ::close(lockFd);
    if (!named)
        return false;
    QElapsedTimer waited;
    waited.start();
    while (!ConnectOnce(address, length)) {
        if (!LauncherHoldsLock(programFolder) || waited.elapsed() > 2000)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString InstanceLockPath(const QString& programFolder) {
    return FolderKey(programFolder) + QStringLiteral("/tarnevik_one.lock");
}

bool AcquireLauncherLock(const QString& programFolder) {
    return Lock(programFolder, LOCK_EX);
}

void HoldScriptLock(const QString& programFolder) {
    Lock(programFolder, LOCK_SH);
}

}  // namespace platform
