#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <QFile>

#include "platform/text_decoding.h"

namespace platform {
namespace {

struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

}  // namespace

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype lf = text.indexOf(u'\n', start);
        qsizetype end = lf < 0 ? n : lf;
        qsizetype stop = end;
        if (lf >= 0 && stop > start && text[stop - 1] == u'\r')
            --stop;
        lines.append(text.mid(start, stop - start));
        if (lf < 0)
            break;
        start = lf + 1;
    }
    return lines;
}

std::optional<QByteArray> ReadFileBytes(const QString& path, QString* error) {
    auto fail = [&](const QString& reason) -> std::optional<QByteArray> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    // Opened without blocking and checked on the open file itself: a FIFO with no writer
    // would hold the open for ever, and a name checked before opening may change meanwhile.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(strerror(errno)));
    const FdCloser closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return fail(QString::fromLocal8Bit(strerror(errno)));
    if (S_ISDIR(st.st_mode))
        return fail(QStringLiteral("a folder"));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("no regular file"));
    auto tooLarge = [&] {
        return fail(QStringLiteral("larger than %1 MB").arg(kMaxTextFileBytes >> 20));
    };
    if (st.st_size > kMaxTextFileBytes)
        return tooLarge();
    // Regular files do not block; the size may still grow while it is read (or be reported
    // as 0, as files under /proc are), so the bound is kept while reading too. The buffer
    // has one byte more than the size, so that the end of the file is seen without growing.
    QByteArray bytes;
    bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(
                std::min(std::max(used * 2, qsizetype(65536)), qsizetype(kMaxTextFileBytes + 1)));
        const ssize_t got = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(QString::fromLocal8Bit(strerror(errno)));
        }
        used += got;
        if (used > kMaxTextFileBytes)
            return tooLarge();
    }
    bytes.truncate(used);
    return bytes;
}

std::optional<QStringList> ReadLines(const QString& path, QString* error) {
    const std::optional<QByteArray> bytes = ReadFileBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return SplitLines(DecodeText(*bytes));
}

std::optional<QString> ReadText(const QString& path, QString* error) {
    const std::optional<QByteArray> bytes = ReadFileBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return DecodeText(*bytes);
}

TextEncoding EncodingOfFileAt(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Looked at before it is opened: opening a device may do something of its own.
    if (path.isEmpty() || stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return TextEncoding::Utf8;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return TextEncoding::Utf8;
    const FdCloser closer{fd};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return TextEncoding::Utf8;
    auto readAt = [fd](off_t offset, qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        qsizetype used = 0;
        while (used < size) {
            const ssize_t got =
                ::pread(fd, bytes.data() + used, size_t(size - used), offset + off_t(used));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            used += got;
        }
        bytes.truncate(used);
        return bytes;
    };
    // Files whose size reads as 0 (as those under /proc) are read as far as the sample goes.
    if (st.st_size <= 2 * kEncodingSampleBytes)
        return EncodingOf(readAt(0, 2 * kEncodingSampleBytes));
    return EncodingOfParts(readAt(0, kEncodingSampleBytes),
                           readAt(off_t(st.st_size - kEncodingSampleBytes), kEncodingSampleBytes));
}

bool WriteText(const QString& path, const QString& text, WriteMode mode, QString* error) {
    // A legacy file (read as GB18030) is written in GB18030: UTF-8 added to it would make
    // the whole file fail the UTF-8 test, and the new lines would read back garbled.
    return WriteFileBytes(path, EncodeText(text, EncodingOfFileAt(path)), mode, error);
}

bool WriteLine(const QString& path, const QString& text, WriteMode mode, QString* error) {
    return WriteText(path, text + QStringLiteral("\r\n"), mode, error);
}

}  // namespace platform
