#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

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

}  // namespace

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
