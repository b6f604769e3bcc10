#include "platform/file_write.h"

#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <QFile>

namespace platform {
namespace {

QString Reason(int error) {
    return QString::fromLocal8Bit(strerror(error));
}

// Why a file of this type is not written; empty for a regular file.
QString TypeRefusal(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (!S_ISREG(mode))
        return QStringLiteral("no regular file");
    return {};
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes every byte, at `offset` (pwrite) or, with offset -1, where the descriptor stands.
// `written` counts what reached the file, also when a later write fails.
bool WriteAll(int fd, const QByteArray& bytes, off_t offset, qint64* written, int* error) {
    *written = 0;
    while (*written < bytes.size()) {
        const char* from = bytes.constData() + *written;
        const size_t left = size_t(bytes.size() - *written);
        const ssize_t n = offset < 0 ? ::write(fd, from, left)
                                     : ::pwrite(fd, from, left, offset + off_t(*written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        if (n == 0) {
            *error = ENOSPC;
            return false;
        }
        *written += n;
    }
    return true;
}

// True when the regular file `st` is where the program's standard output or error goes.
bool IsOwnOutput(const struct stat& st) {
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat out {};
        if (fstat(fd, &out) == 0 && S_ISREG(out.st_mode) && SameFile(out, st))
            return true;
    }
    return false;
}

// The name a symbolic link that points nowhere would create: its target, followed through
// further links, relative targets taken from the folder of the link. Empty when the links
// go round.
QByteArray MissingLinkTarget(QByteArray name) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return name;
        char target[PATH_MAX];
        const ssize_t n = readlink(name.constData(), target, sizeof target - 1);
        if (n < 0)
            return {};
        const QByteArray next(target, n);
        if (next.startsWith('/')) {
            name = next;
        } else {
            const qsizetype slash = name.lastIndexOf('/');
            name = (slash < 0 ? QByteArray() : name.left(slash + 1)) + next;
        }
    }
    return {};
}

// A file that does not exist yet: made (never over one that appeared meanwhile), written,
// and removed again when the write fails.
bool WriteNewFile(const QByteArray& name, const QByteArray& bytes, int* error) {
    struct stat st {};
    const bool link = lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode);
    const QByteArray target = link ? MissingLinkTarget(name) : name;
    if (target.isEmpty()) {
        *error = ELOOP;
        return false;
    }
    FileDescriptor fd(::open(
        target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!fd.valid()) {
        *error = errno;
        return false;
    }
    qint64 written = 0;
    if (WriteAll(fd.get(), bytes, 0, &written, error) && fd.close(error))
        return true;
    ::unlink(target.constData());
    return false;
}

// Opens the existing file `name` for writing with `flags` added, and gives it when it is
// a regular file, with its status in `st`. The name may have been given to something else
// since it was looked at: a FIFO, opened without blocking, is refused here all the same.
int OpenRegularFile(const QByteArray& name, int flags, struct stat* st, int* error,
                    QString* refusal) {
    const int fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | flags);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    if (fstat(fd, st) != 0) {
        *error = errno;
    } else {
        *refusal = TypeRefusal(st->st_mode);
        if (refusal->isEmpty())
            return fd;
    }
    ::close(fd);
    return -1;
}

// Adds `bytes` at the end of the regular file `name`; on a failure the file is cut back to
// its old length, unless someone else added to it meanwhile.
bool AppendToFile(const QByteArray& name, const QByteArray& bytes, int* error, QString* refusal) {
    struct stat st {};
    FileDescriptor fd(OpenRegularFile(name, O_APPEND, &st, error, refusal));
    if (!fd.valid())
        return false;
    qint64 written = 0;
    if (WriteAll(fd.get(), bytes, -1, &written, error))
        return fd.close(error);
    struct stat now {};
    if (written > 0 && fstat(fd.get(), &now) == 0 && now.st_size == st.st_size + written)
        (void)ftruncate(fd.get(), st.st_size);
    return false;
}

// Rewrites the regular file `name` where it is: the new bytes over the old ones from the
// start, then the rest cut off. Used where a replacement would change what the file is.
bool RewriteInPlace(const QByteArray& name, const QByteArray& bytes, int* error, QString* refusal) {
    struct stat st {};
    FileDescriptor fd(OpenRegularFile(name, 0, &st, error, refusal));
    if (!fd.valid())
        return false;
    qint64 written = 0;
    if (!WriteAll(fd.get(), bytes, 0, &written, error))
        return false;
    if (ftruncate(fd.get(), off_t(bytes.size())) != 0 || fsync(fd.get()) != 0) {
        *error = errno;
        return false;
    }
    return fd.close(error);
}

enum class Replaced { Done, Failed, NotPossible };

// Writes a new file beside the regular file `name` (`st`), gives it the old file's owner,
// group and mode, and renames it over the old file once every byte is on disk. NotPossible
// when the replacement would not be the same kind of file (another hard link, an owner or
// mode we may not give) or cannot be made beside it (a folder we may not write); nothing is
// changed then. Failed, with the old file kept, when there is no room for the new file, or a
// write, the flush or the rename fails.
Replaced ReplaceByRename(const QByteArray& name, const struct stat& st, const QByteArray& bytes,
                         int* error) {
    if (st.st_nlink != 1)
        return Replaced::NotPossible;
    char* resolved = realpath(name.constData(), nullptr);
    if (!resolved)
        return Replaced::NotPossible;
    const QByteArray real(resolved);
    free(resolved);
    struct stat check {};
    if (stat(real.constData(), &check) != 0 || !SameFile(check, st))
        return Replaced::NotPossible;
    const qsizetype slash = real.lastIndexOf('/');
    QByteArray temporary = real.left(slash + 1) + '.' + real.mid(slash + 1) + ".XXXXXX";
    FileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid()) {
        // Without room for a new file, writing over the old one could leave it half written.
        *error = errno;
        return errno == ENOSPC || errno == EDQUOT ? Replaced::Failed : Replaced::NotPossible;
    }
    struct stat made {};
    const bool sameOwner =
        fstat(fd.get(), &made) == 0 && made.st_uid == st.st_uid && made.st_gid == st.st_gid;
    if ((!sameOwner && fchown(fd.get(), st.st_uid, st.st_gid) != 0) ||
        fchmod(fd.get(), st.st_mode & 07777) != 0) {
        ::unlink(temporary.constData());
        return Replaced::NotPossible;
    }
    qint64 written = 0;
    bool ok = WriteAll(fd.get(), bytes, 0, &written, error);
    if (ok && fsync(fd.get()) != 0) {
        *error = errno;
        ok = false;
    }
    ok = ok && fd.close(error);
    if (ok && ::rename(temporary.constData(), real.constData()) != 0) {
        *error = errno;
        ok = false;
    }
    if (ok)
        return Replaced::Done;
    ::unlink(temporary.constData());
    return Replaced::Failed;
}

}  // namespace

bool WriteFileBytes(const QString& path, const QByteArray& bytes, WriteMode mode, QString* error) {
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    const QByteArray name = QFile::encodeName(path);
    int code = 0;
    struct stat st {};
    if (stat(name.constData(), &st) != 0) {
        if (errno != ENOENT)
            return fail(Reason(errno));
        return WriteNewFile(name, bytes, &code) || fail(Reason(code));
    }
    QString refusal = TypeRefusal(st.st_mode);
    if (!refusal.isEmpty())
        return fail(refusal);
    // A file we may not write is not replaced either, though its folder would let us.
    if (faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        return fail(Reason(errno));
    bool ok = false;
    if (mode == WriteMode::Append || IsOwnOutput(st)) {
        ok = AppendToFile(name, bytes, &code, &refusal);
    } else {
        switch (ReplaceByRename(name, st, bytes, &code)) {
            case Replaced::Done:
                return true;
            case Replaced::Failed:
                return fail(Reason(code));
            case Replaced::NotPossible:
                ok = RewriteInPlace(name, bytes, &code, &refusal);
                break;
        }
    }
    if (ok)
        return true;
    return fail(refusal.isEmpty() ? Reason(code) : refusal);
}

}  // namespace platform
