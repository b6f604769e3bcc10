#include "library/staging_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>

namespace library {

std::vector<std::string> FolderEntryNames(int fd) {
    std::vector<std::string> names;
    const int copy = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (dir == nullptr) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    while (const struct dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

namespace {

// Removes the entry `name` of the folder `parent` with everything in it. Links are removed
// themselves, never followed; a folder on another file system than `device` (a mount
// point) is neither entered nor removed. True when the entry is gone.
bool RemoveEntry(int parent, const char* name, dev_t device) {
    struct stat st;
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parent, name, 0) == 0;
    if (st.st_dev != device)
        return false;
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool all = true;
    for (const std::string& entry : FolderEntryNames(fd))
        all = RemoveEntry(fd, entry.c_str(), device) && all;
    ::close(fd);
    return all && ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

// Renames `from` to `to` in the folder `parent`, failing when `to` exists. File systems
// without RENAME_NOREPLACE get a look first; a plain rename would then replace only an
// empty folder, never a file or a folder with contents.
bool RenameNoReplace(int parent, const char* from, const char* to) {
    if (::renameat2(parent, from, parent, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat st;
    if (::fstatat(parent, to, &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return false;
    return ::renameat(parent, from, parent, to) == 0;
}

// A new empty folder in `parent` whose name begins with "."; empty on failure.
QByteArray MakeHiddenFolder(const QString& parent) {
    QByteArray pattern = QFile::encodeName(parent) + "/.unpack-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern.mid(pattern.lastIndexOf('/') + 1);
}

}  // namespace

StagingFolder::StagingFolder(const QString& parent) : parent_(parent) {
    QDir().mkpath(parent);
    parentFd_ = ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd_ >= 0)
        name_ = MakeHiddenFolder(parent);
}

StagingFolder::~StagingFolder() {
    Remove();
    if (parentFd_ >= 0)
        ::close(parentFd_);
}

QString StagingFolder::path() const {
    return parent_ + u'/' + QFile::decodeName(name_);
}

bool StagingFolder::MoveTo(const QByteArray& name) {
    if (!isValid() || !RenameNoReplace(parentFd_, name_.constData(), name.constData()))
        return false;
    name_.clear();
    return true;
}

bool StagingFolder::SwapWith(const QByteArray& name) {
    if (!isValid())
        return false;
    struct stat st;
    if (::fstatat(parentFd_, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(st.st_mode)) {
        return false;
    }
    if (::renameat2(parentFd_, name_.constData(), parentFd_, name.constData(), RENAME_EXCHANGE) ==
        0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // Without RENAME_EXCHANGE: the old folder moves over a new empty hidden folder (a rename
    // may replace an empty folder), the staged one takes its name, and should that fail the
    // old one goes back.
    const QByteArray aside = MakeHiddenFolder(parent_);
    if (aside.isEmpty())
        return false;
    if (::renameat(parentFd_, name.constData(), parentFd_, aside.constData()) != 0) {
        ::unlinkat(parentFd_, aside.constData(), AT_REMOVEDIR);
        return false;
    }
    if (!RenameNoReplace(parentFd_, name_.constData(), name.constData())) {
        RenameNoReplace(parentFd_, aside.constData(), name.constData());
        return false;
    }
    name_ = aside;
    return true;
}

bool StagingFolder::Remove() {
    if (!isValid())
        return true;
    struct stat parent;
    if (::fstat(parentFd_, &parent) != 0)
        return false;
    if (!RemoveEntry(parentFd_, name_.constData(), parent.st_dev))
        return false;
    name_.clear();
    return true;
}

}  // namespace library
