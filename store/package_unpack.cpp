#include "store/package_unpack.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>
#include <vector>

#include "codec/unzip.h"
#include "engine/filefunc.h"

namespace store {

namespace {

// Reads the directory and writes every entry; false when the archive could not be read
// or any entry failed (a CRC-32 that does not match included).
bool UnpackInto(const QString& zip, const QString& folder) {
    codec::Unzip archive;
    bool failed = false;
    archive.Error = [&failed](int32_t, QString&) { failed = true; };
    if (!archive.Init(zip) || failed)
        return false;
    return archive.unzip(folder) && !failed;
}

// A hidden folder beside the target: on the same file system, so that what is unpacked
// there moves into place by renames, and never listed as a workflow.
QString StagingFolder(const QString& folder) {
    const QFileInfo target(folder);
    return target.path() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".unpack");
}

// A folder descriptor that closes itself.
class FolderFd {
public:
    explicit FolderFd(int fd) : fd_(fd) {}
    FolderFd(const FolderFd&) = delete;
    FolderFd& operator=(const FolderFd&) = delete;
    ~FolderFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

int OpenFolderAt(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The entries of the folder `fd` (names, and whether each is a folder), read before
// anything in it moves.
std::vector<std::pair<std::string, bool>> Entries(int fd) {
    std::vector<std::pair<std::string, bool>> entries;
    const int copy = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (dir == nullptr) {
        if (copy >= 0)
            ::close(copy);
        return entries;
    }
    while (const struct dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            entries.emplace_back(name, S_ISDIR(st.st_mode));
    }
    ::closedir(dir);
    return entries;
}

// Whether the unpacked tree `from` can move into `to` entry by entry: a folder may meet a
// missing entry or a real folder (never a link to one), a file anything but a folder (a
// file or a link of its name is replaced, never written through).
bool CanMerge(int from, int to) {
    for (const auto& [name, isFolder] : Entries(from)) {
        struct stat st;
        if (::fstatat(to, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // nothing there yet
        if (!isFolder) {
            if (S_ISDIR(st.st_mode))
                return false;
            continue;
        }
        const FolderFd fromSub(OpenFolderAt(from, name.c_str()));
        const FolderFd toSub(OpenFolderAt(to, name.c_str()));
        if (fromSub.get() < 0 || toSub.get() < 0 || !CanMerge(fromSub.get(), toSub.get()))
            return false;
    }
    return true;
}

// Moves the tree `from` into `to` (checked by CanMerge): whole folders where `to` has none,
// files over files of the same name. Entries of `to` that `from` does not hold stay.
bool Merge(int from, int to) {
    for (const auto& [name, isFolder] : Entries(from)) {
        struct stat st;
        const bool exists = ::fstatat(to, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (isFolder && exists) {
            const FolderFd fromSub(OpenFolderAt(from, name.c_str()));
            const FolderFd toSub(OpenFolderAt(to, name.c_str()));
            if (fromSub.get() < 0 || toSub.get() < 0 || !Merge(fromSub.get(), toSub.get()))
                return false;
        } else if (::renameat(from, name.c_str(), to, name.c_str()) != 0) {
            return false;
        }
    }
    return true;
}

// Moves the unpacked folder `staging` into the existing folder `folder` (opened as given,
// like the target of an extraction). Checked whole first, so that a package that cannot
// go in changes nothing.
bool MergeInto(const QString& staging, const QString& folder) {
    const FolderFd from(
        ::open(QFile::encodeName(staging).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const FolderFd to(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return from.get() >= 0 && to.get() >= 0 && CanMerge(from.get(), to.get()) &&
           Merge(from.get(), to.get());
}

}  // namespace

bool UnpackPackage(const QString& zip, const QString& folder) {
    const QString staging = StagingFolder(folder);
    QDir(staging).removeRecursively();
    bool done = UnpackInto(zip, staging);
    if (done) {
        const QFileInfo target(folder);
        done = target.exists() || target.isSymLink() ? MergeInto(staging, folder)
                                                     : QDir().rename(staging, folder);
    }
    QDir(staging).removeRecursively();
    return done;
}

bool UnpackPackageWhole(const QString& zip, const QString& folder, bool replace) {
    const QFileInfo target(folder);
    const QString staging = StagingFolder(folder);
    QDir(staging).removeRecursively();
    bool done = UnpackInto(zip, staging);
    if (done && QFileInfo::exists(folder) && !target.isSymLink() && replace)
        engine::FolderAction(QStringLiteral("delfold"), folder);
    done = done && !QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink() &&
           QDir().rename(staging, folder);
    if (!done)
        QDir(staging).removeRecursively();
    return done;
}

}  // namespace store
