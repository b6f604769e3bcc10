#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <vector>

#include "codec/dos_time.h"

namespace codec {

class EntryBuffer;
class MappedView;
class OutputFile;
class OutputTree;

// One record of the central directory.
struct ZipEntry {
    uint16_t Flags = 0;  // bit 0: encrypted; bit 11: name and comment in UTF-8
    uint16_t Method = 0;
    QDateTime FileDate = DosDateTimeToDate(0, 0);  // local date and time as stored
    uint32_t Crc32 = 0;
    uint32_t CompressedSize = 0;
    uint32_t UncompressedSize = 0;
    uint16_t DiskNumberStart = 0;
    uint16_t InternalAttributes = 0;
    uint32_t ExternalAttributes = 0;
    uint64_t LocalHeaderOffset = 0;  // 64-bit in Zip64 archives
    QString Name;                    // "/" separates folders, whatever the archive used
    bool IsFolder = false;
    QByteArray Extra;
    QString Comment;
};

// Reads a ZIP archive's central directory (Init) and writes its entries into a folder
// (unzip). Stored, deflate and Deflate64 entries, Zip64 records; no encryption, no
// multi-disk archives. The archive is read only through memory-mapped views. Every file
// written is checked against its entry's CRC-32; a mismatch is an error of that entry.
//
// Hostile archives are expected: an entry never writes outside the target folder (names
// that would are refused), never writes through a symbolic link, and sizes of 2 GiB or
// more, or beyond what the entry's compressed data can produce, are refused before
// anything is made; an archive whose entries share their data is refused whole before
// anything is written; every read of the archive is bounds-checked.
//
// The events are callbacks, called synchronously inside Init and unzip; either may be
// left empty. An exception thrown by a callback closes what the call had open and passes
// on to the caller.
class Unzip {
public:
    Unzip();
    ~Unzip();
    Unzip(const Unzip&) = delete;
    Unzip& operator=(const Unzip&) = delete;

    // After the last error member has been set to a message; `error` is that member.
    std::function<void(int32_t idx, QString& error)> Error;
    // After each DEFLATE block: `pos` bytes of the entry's `size` compressed bytes have been
    // taken by the decoder.
    std::function<void(int32_t idx, int32_t pos, int32_t size)> Progress;

    const QString& ZipName() const { return zipName_; }
    const QString& Comments() const { return comment_; }
    int32_t Count() const { return count_; }
    const QString& LastError() const { return lastError_; }

    // Reads the directory of the archive `sZipName`. True when the directory and the end
    // record were read.
    bool Init(const QString& sZipName);
    // Writes the selected entries into `sTargetPath`. `vFilter`: none for every entry, a
    // list of truth values by entry index, or a name pattern (see MatchesNamePattern).
    // True when every entry was visited, whatever errors single entries raised; false,
    // with nothing written, for an archive whose entries overlap.
    bool unzip(const QString& sTargetPath, const QVariant& vFilter = QVariant());

    // A copy of entry `Idx`; an empty record outside the directory.
    ZipEntry GetEntry(int32_t Idx) const;

private:
    class DecoderEvents;

    bool MapFileView(MappedView& view, uint64_t& pos, int64_t size, const QString& path);
    void RaiseError(const QString& text);
    // Entry `Idx`; an empty record outside the directory.
    const ZipEntry& EntryAt(int32_t Idx) const;
    void RaiseMappingError(const QString& path);
    struct DirectoryPlace;
    bool ReadDirectory(MappedView& archive);
    int32_t FindOverlap(MappedView& archive) const;
    bool FindEndRecord(MappedView& archive, DirectoryPlace& place);
    bool WalkLocalHeaders(MappedView& archive, DirectoryPlace& place);
    void ExtractEntry(MappedView& archive, OutputTree& tree, EntryBuffer& buffer,
                      const ZipEntry& entry, const QString& path, bool& stop);
    void WriteFile(MappedView& archive, OutputTree& tree, EntryBuffer& buffer,
                   const ZipEntry& entry, const QString& path);
    bool CopyStored(const MappedView& in, OutputFile& out, const ZipEntry& entry,
                    const QString& path);
    bool InflateEntry(const MappedView& in, OutputFile& out, EntryBuffer& buffer,
                      const ZipEntry& entry, const QString& path);

    QString zipName_;
    QString comment_;
    std::vector<ZipEntry> directory_;  // the records read; up to count_
    int32_t count_ = 0;
    int32_t currentIndex_ = -1;
    QString lastError_;
};

}  // namespace codec
