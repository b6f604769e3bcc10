/*
 * Creates folders and files below a target folder through descriptors alone. OpenTarget makes and
 * opens the target once. OpenFolder walks the levels with mkdirat and openat without following
 * links, and keeps the descriptor of the last folder it reached, so consecutive files in one
 * folder open no levels again. CreateFile removes a non-folder at the leaf name and creates a
 * fresh file exclusively. The tree owns targetFd_ and cachedFd_, and each file's descriptor goes
 * to its caller.
 */
#include "codec/output_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace codec {

bool CreateFolderPath(const QString& path) {
    if (path.isEmpty())
        return true;
    if (QFileInfo(path).isDir())
        return true;
    // The result of mkpath is not used; success is judged by whether the folder exists afterwards.
    QDir().mkpath(path);
    return QFileInfo(path).isDir();
}

OutputTree::OutputTree(const QString& target) : target_(target) {}

OutputTree::~OutputTree() {
    CloseCached();
    if (targetFd_ >= 0)
        ::close(targetFd_);
}

void OutputTree::CloseCached() {
    // The cached descriptor can be the target's own (relative "" or only "." levels), which the
    // destructor closes instead.
    if (cachedFd_ >= 0 && cachedFd_ != targetFd_)
        ::close(cachedFd_);
    cachedFd_ = -1;
    cachedRelative_.clear();
}

int OutputTree::OpenTarget() {
    if (targetFd_ >= 0)
        return targetFd_;
    if (target_.isEmpty() || !CreateFolderPath(target_))
        return -1;
    targetFd_ = ::open(QFile::encodeName(target_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return targetFd_;
}

int OutputTree::OpenFolder(const QString& relative) {
    if (cachedFd_ >= 0 && relative == cachedRelative_)
        return cachedFd_;
    const int target = OpenTarget();
    if (target < 0)
        return -1;
    int fd = target;
    for (const QString& level : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (level == u".")
            continue;
        // A ".." level makes the whole path fail, so no level can climb above the one holding it.
        if (level == u"..")
            fd = -1;
        const QByteArray name = QFile::encodeName(level);
        int next = -1;
        if (fd >= 0) {
            // A level that exists already is fine; one that cannot be made fails to open.
            ::mkdirat(fd, name.constData(), 0777);
            next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        // Each intermediate descriptor is closed once the next level is opened, and the target's
        // stays open.
        if (fd != target && fd >= 0)
            ::close(fd);
        fd = next;
        if (fd < 0)
            return -1;
    }
    // The old cache is replaced only after the whole path opens, so a failed path leaves it in
    // place.
    CloseCached();
    cachedRelative_ = relative;
    cachedFd_ = fd;
    return fd;
}

int OutputTree::CreateFile(int folder, const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return -1;
    const QByteArray leaf = QFile::encodeName(name);
    struct stat st;
    // AT_SYMLINK_NOFOLLOW reports a link itself, so even a link to a folder is unlinked, while a
    // real folder stays and makes the O_EXCL creation fail.
    if (::fstatat(folder, leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISDIR(st.st_mode)) {
        ::unlinkat(folder, leaf.constData(), 0);
    }
    // O_EXCL with O_NOFOLLOW: should anything reappear at the name, creation fails rather
    // than opening it.
    return ::openat(folder, leaf.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
}

}  // namespace codec
