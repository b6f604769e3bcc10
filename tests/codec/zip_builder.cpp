/*
 * Writes ZIP archives from a list of entries in three passes: local headers with their data, then
 * one central header per entry, then the end record. Add and its helpers only append to entries_,
 * and Build reads them in that order. The local pass records each entry's offset so that its
 * central header can point back to it. Optional fields in an entry (signature, offsets, sizes,
 * skipLocal, recordOf) replace what Build would otherwise compute, so headers can be made to
 * disagree on purpose.
 */
#include "tests/codec/zip_builder.h"

#include <zlib.h>

#include "tests/codec/zlib_reference.h"

namespace codectest {

namespace {

// Every ZIP field is little-endian, low byte first: 0x0403 becomes the bytes 03 04.
void Put16(QByteArray& out, uint32_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}
// Low half first, so the value 0x04034b50 comes out as "PK\x03\x04".
void Put32(QByteArray& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

uint32_t Crc32(const QByteArray& data) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size())));
}

// Raw deflate without a zlib header, which is what method 8 stores. It takes ZlibDeflate's default
// memLevel and strategy and never flushes.
QByteArray RawDeflate(const QByteArray& data, int level) {
    DeflateSettings settings;
    settings.level = level;
    const Bytes in(data.begin(), data.end());
    const Bytes out = ZlibDeflate(in, settings);
    return QByteArray(reinterpret_cast<const char*>(out.data()),
                      static_cast<qsizetype>(out.size()));
}

ZipBuilder& ZipBuilder::Add(ZipBuilderEntry entry) {
    entries_.push_back(std::move(entry));
    return *this;
}

ZipBuilder& ZipBuilder::AddStored(const QByteArray& name, const QByteArray& data) {
    ZipBuilderEntry e;
    e.name = name;
    e.data = data;
    return Add(e);
}

ZipBuilder& ZipBuilder::AddDeflated(const QByteArray& name, const QByteArray& data) {
    ZipBuilderEntry e;
    e.name = name;
    e.data = RawDeflate(data);
    e.method = 8;
    e.uncompressedSize = static_cast<uint32_t>(data.size());
    e.crc = Crc32(data);
    return Add(e);
}

// Each copy takes entry `index` as it is at the time of the call and is renamed "1.copy", "2.copy"
// and so on. at() throws std::out_of_range if no entry `index` has been added yet.
ZipBuilder& ZipBuilder::AddSharing(size_t index, int count) {
    for (int i = 0; i < count; ++i) {
        ZipBuilderEntry e = entries_.at(index);
        e.name = QByteArray::number(i + 1) + ".copy";
        e.recordOf = index;
        Add(e);
    }
    return *this;
}

QByteArray ZipBuilder::Build() const {
    QByteArray out;
    std::vector<uint32_t> offsets;
    for (const ZipBuilderEntry& e : entries_) {
        // A sharing entry reuses the offset already recorded for its source, so recordOf must name
        // an earlier index. A skipped local header still records the current end of the output.
        offsets.push_back(e.recordOf ? offsets.at(*e.recordOf) : static_cast<uint32_t>(out.size()));
        if (e.skipLocal || e.recordOf)
            continue;
        const uint32_t size = static_cast<uint32_t>(e.data.size());
        const uint32_t usize = e.uncompressedSize.value_or(size);
        Put32(out, e.localSignature.value_or(0x04034b50));
        Put16(out, 20);
        Put16(out, e.flags);
        Put16(out, e.method);
        Put16(out, e.dosTime);
        Put16(out, e.dosDate);
        // The local header always carries the CRC and sizes, whatever the flags say; no data
        // descriptor is written.
        Put32(out, e.crc.value_or(Crc32(e.data)));
        Put32(out, size);
        Put32(out, usize);
        Put16(out, static_cast<uint32_t>(e.name.size()));
        Put16(out, static_cast<uint32_t>(e.extra.size()));
        out += e.name;
        out += e.extra;
        out += e.data;
    }
    const uint32_t centralStart = static_cast<uint32_t>(out.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        const ZipBuilderEntry& e = entries_[i];
        // Only the central compressed size can be overridden. The local header keeps data.size(),
        // so the two headers can disagree.
        const uint32_t size =
            e.centralCompressedSize.value_or(static_cast<uint32_t>(e.data.size()));
        const uint32_t usize = e.uncompressedSize.value_or(static_cast<uint32_t>(e.data.size()));
        Put32(out, 0x02014b50);
        Put16(out, e.versionMadeBy);
        Put16(out, 20);
        Put16(out, e.flags);
        Put16(out, e.method);
        Put16(out, e.dosTime);
        Put16(out, e.dosDate);
        Put32(out, e.crc.value_or(Crc32(e.data)));
        Put32(out, size);
        Put32(out, usize);
        Put16(out, static_cast<uint32_t>(e.name.size()));
        Put16(out, static_cast<uint32_t>(e.extra.size()));
        Put16(out, static_cast<uint32_t>(e.comment.size()));
        // Disk start and internal and external attributes are all zero.
        Put16(out, 0);
        Put16(out, 0);
        Put32(out, 0);
        Put32(out, e.localHeaderOffset.value_or(offsets[i]));
        out += e.name;
        out += e.extra;
        out += e.comment;
    }
    // gapBeforeEnd is not counted, so a non-empty gap sits between the directory's stated end and
    // the end record.
    const uint32_t centralSize = static_cast<uint32_t>(out.size()) - centralStart;
    out += gapBeforeEnd;
    // The count is narrowed to 16 bits: 65,537 entries are recorded as 1.
    const uint32_t count = endEntryCount.value_or(static_cast<uint16_t>(entries_.size()));
    Put32(out, 0x06054b50);
    // Both disk numbers are zero: a single-disk archive.
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, count);
    Put16(out, count);
    Put32(out, centralSize);
    Put32(out, centralStart);
    Put16(out, static_cast<uint32_t>(comment.size()));
    out += comment;
    return out;
}

}  // namespace codectest
