#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace codectest {

// Builds ZIP archives byte by byte, for archives no real tool would write: hostile names,
// wrong signatures, sizes that lie, overlapping entries.
struct ZipBuilderEntry {
    QByteArray name;
    QByteArray data;  // as stored in the archive (already compressed)
    uint16_t method = 0;
    uint16_t flags = 0;
    std::optional<uint32_t> uncompressedSize;  // none: data.size()
    std::optional<uint32_t> crc;               // none: the CRC-32 of `data`
    uint16_t dosDate = 0x5A8F;                 // 2025-04-15
    uint16_t dosTime = 0x6000;                 // 12:00:00
    QByteArray extra;
    QByteArray comment;
    uint16_t versionMadeBy = 20;  // the high byte is the host: 0 MS-DOS, 3 Unix
    // Overrides of what the central header says, for lying archives.
    std::optional<uint32_t> centralCompressedSize;
    std::optional<uint32_t> localHeaderOffset;
    std::optional<uint32_t> localSignature;
    bool skipLocal = false;  // no local header and data (the central offset decides)
    // No local header and data of its own: the central header points at the local record
    // of the entry with this index (added before it).
    std::optional<size_t> recordOf;
};

class ZipBuilder {
public:
    ZipBuilder& Add(ZipBuilderEntry entry);
    // A stored entry.
    ZipBuilder& AddStored(const QByteArray& name, const QByteArray& data);
    // A deflated entry (zlib, raw).
    ZipBuilder& AddDeflated(const QByteArray& name, const QByteArray& data);
    // `count` more central headers, named "<n>.copy", on the local record of entry `index`.
    ZipBuilder& AddSharing(size_t index, int count);

    QByteArray comment;
    std::optional<uint16_t> endEntryCount;  // what the end record says
    QByteArray gapBeforeEnd;                // bytes between the directory and the end record

    QByteArray Build() const;

private:
    std::vector<ZipBuilderEntry> entries_;
};

uint32_t Crc32(const QByteArray& data);
QByteArray RawDeflate(const QByteArray& data, int level = 6);

}  // namespace codectest
