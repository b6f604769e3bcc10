#include "platform/shortcut.h"

#include <QFile>
#include <QFileInfo>
#include <cstdint>

#include "platform/text_decoding.h"

namespace platform {
namespace {

/* Shell-link format notes: a 76-byte header (size 0x4C, then a class id) with the link
 * flags at offset 0x14. Bit 0 says an item-id list follows the header (a 16-bit size,
 * then that many bytes); bit 1 says a LinkInfo block follows. LinkInfo starts with its
 * own size, its header size and flags; flag bit 0 says a local base path is present, at
 * an offset from the block's start, as a NUL-terminated string in the maker's code page,
 * followed by a common path suffix at another offset. A header size of 0x24 or more adds
 * UTF-16 versions of both. Every offset is checked against the data before it is used. */

std::uint32_t U32(const QByteArray& d, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + at;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t U16(const QByteArray& d, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + at;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::optional<QString> AnsiString(const QByteArray& d, qsizetype at, qsizetype end) {
    if (at < 0 || at >= end)
        return std::nullopt;
    qsizetype stop = d.indexOf('\0', at);
    if (stop < 0 || stop >= end)
        return std::nullopt;
    return DecodeText(d.mid(at, stop - at));
}

std::optional<QString> UnicodeString(const QByteArray& d, qsizetype at, qsizetype end) {
    if (at < 0 || at >= end)
        return std::nullopt;
    QString out;
    for (qsizetype i = at; i + 1 < end; i += 2) {
        char16_t c = U16(d, i);
        if (c == 0)
            return out;
        out.append(QChar(c));
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> ParseShellLink(const QByteArray& d) {
    if (d.size() < 0x4C || U32(d, 0) != 0x4C)
        return std::nullopt;
    const std::uint32_t flags = U32(d, 0x14);
    qsizetype pos = 0x4C;
    if (flags & 0x1) {
        if (pos + 2 > d.size())
            return std::nullopt;
        pos += 2 + U16(d, pos);
    }
    if (!(flags & 0x2) || pos + 28 > d.size())
        return std::nullopt;
    const qsizetype info = pos;
    const qsizetype infoSize = U32(d, info);
    const qsizetype headerSize = U32(d, info + 4);
    const std::uint32_t infoFlags = U32(d, info + 8);
    const qsizetype end = info + infoSize;
    if (infoSize < 28 || end > d.size() || !(infoFlags & 0x1))
        return std::nullopt;
    if (headerSize >= 0x24 && info + 0x24 <= end) {
        auto base = UnicodeString(d, info + U32(d, info + 0x1C), end);
        auto suffix = UnicodeString(d, info + U32(d, info + 0x20), end);
        if (base && !base->isEmpty())
            return *base + suffix.value_or(QString());
    }
    auto base = AnsiString(d, info + U32(d, info + 0x10), end);
    auto suffix = AnsiString(d, info + U32(d, info + 0x18), end);
    if (!base || base->isEmpty())
        return std::nullopt;
    return *base + suffix.value_or(QString());
}

std::optional<QString> ReadShortcutTarget(const QString& path) {
    QFileInfo info(path);
    if (info.isSymLink()) {
        QString target = info.symLinkTarget();
        if (target.isEmpty())
            return std::nullopt;
        return target;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A shell link is small; refuse to read anything large into memory.
    if (file.size() > (1 << 20))
        return std::nullopt;
    return ParseShellLink(file.readAll());
}

}  // namespace platform
