#include "library/package_unpack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <string>
#include <vector>

#include "codec/unzip.h"
#include "library/staging_folder.h"
#include "platform/file_descriptor.h"

namespace library {

namespace {

// Thrown from the reader's error event: the first error ends the unpacking, so that a
// package that fails takes no more time and space than it has taken by then.
struct EntryFailed {};

class StopAtFirstError : public codec::UnzipObserver {
public:
    void OnError(int32_t, const codec::UnzipFailure&) override { throw EntryFailed{}; }
};

// Reads the directory and writes every entry; false at the first error of the archive or
// of an entry (a CRC-32 that does not match included).
bool UnpackInto(const QString& zip, const QString& folder) {
    StopAtFirstError stop;
    codec::Unzip archive(&stop);
    try {
        return archive.ReadDirectory(zip) && archive.ExtractTo(folder);
    } catch (const EntryFailed&) {
        return false;
    }
}

int OpenFolderAt(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// A folder of the existing workflow, by its path below the workflow folder, and its
// permissions, which its counterpart in the staged tree takes once that tree is in place.
struct FolderMode {
    std::string relative;
    mode_t mode;
};

// Completes the staged package `staged` with what the existing workflow folder `old`
// holds besides it: files, links and anything else that is no folder by hard links (the
// package's file of the same name wins), folders by new folders filled the same way. A
// package file may meet anything but a folder; a package folder only a real folder, never
// a link to one. False on any other meeting or a link that cannot be made (another file
// system below the workflow, say): the existing workflow is then left as it is.
bool AddOldEntries(int old, int staged, const std::string& relative,
                   std::vector<FolderMode>& modes) {
    for (const std::string& name : FolderEntryNames(old)) {
        const char* leaf = name.c_str();
        struct stat was;
        if (::fstatat(old, leaf, &was, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        const bool oldFolder = S_ISDIR(was.st_mode);
        struct stat now;
        if (::fstatat(staged, leaf, &now, AT_SYMLINK_NOFOLLOW) == 0) {
            if (oldFolder != S_ISDIR(now.st_mode))
                return false;
            if (!oldFolder)
                continue;
        } else if (!oldFolder) {
            if (::linkat(old, leaf, staged, leaf, 0) != 0)
                return false;
            continue;
        } else if (::mkdirat(staged, leaf, 0700) != 0) {
            return false;
        }
        const platform::FileDescriptor from(OpenFolderAt(old, leaf));
        const platform::FileDescriptor to(OpenFolderAt(staged, leaf));
        const std::string below = relative + name + '/';
        modes.push_back({below, was.st_mode & 07777});
        if (from.get() < 0 || to.get() < 0 || !AddOldEntries(from.get(), to.get(), below, modes))
            return false;
    }
    return true;
}

// Gives the folders of the workflow `name` in `parent` the permissions of the folders
// they replace: the deepest first, so that a folder without search permission for its
// owner comes last.
void RestoreModes(int parent, const QByteArray& name, mode_t top,
                  const std::vector<FolderMode>& modes) {
    const platform::FileDescriptor folder(OpenFolderAt(parent, name.constData()));
    if (folder.get() < 0)
        return;
    for (auto it = modes.rbegin(); it != modes.rend(); ++it)
        ::fchmodat(folder.get(), it->relative.c_str(), it->mode, 0);
    ::fchmod(folder.get(), top & 07777);
}

}  // namespace

bool UnpackPackage(const QString& zip, const QString& folder, ExistingFolder existing) {
    const QFileInfo target(folder);
    StagingFolder staging(target.path());
    if (!staging.isValid() || !UnpackInto(zip, staging.path()))
        return false;
    const QByteArray name = QFile::encodeName(target.fileName());
    struct stat st;
    if (::fstatat(staging.parentFd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT && staging.MoveTo(name);
    if (!S_ISDIR(st.st_mode) || existing == ExistingFolder::Keep)
        return false;
    std::vector<FolderMode> modes;
    if (existing == ExistingFolder::Merge) {
        const platform::FileDescriptor old(OpenFolderAt(staging.parentFd(), name.constData()));
        const platform::FileDescriptor staged(
            OpenFolderAt(staging.parentFd(), staging.name().constData()));
        if (old.get() < 0 || staged.get() < 0 ||
            !AddOldEntries(old.get(), staged.get(), std::string(), modes)) {
            return false;
        }
    }
    if (!staging.SwapWith(name))
        return false;
    if (existing == ExistingFolder::Merge)
        RestoreModes(staging.parentFd(), name, st.st_mode, modes);
    // The old tree, now under the staging name: what cannot be removed stays hidden there.
    staging.Remove();
    return true;
}

}  // namespace library
