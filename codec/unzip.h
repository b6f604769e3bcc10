#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

#include "codec/dos_time.h"
#include "codec/entry_filter.h"
#include "codec/unzip_error.h"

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

// What the reader tells whoever watches it; both are called synchronously, inside
// ReadDirectory and ExtractTo. Either may be left as it is (it does nothing).
class UnzipObserver {
public:
    // After the last error has been set to `failure`; `index` is the entry being read or
    // written, -1 before the first.
    virtual void OnError(int32_t /*index*/, const UnzipFailure& /*failure*/) {}
    // After each DEFLATE block of entry `index`: `pos` bytes of its `size` compressed bytes
    // have been taken by the decoder.
    virtual void OnProgress(int32_t /*index*/, int32_t /*pos*/, int32_t /*size*/) {}

protected:
    ~UnzipObserver() = default;
};

// Reads a ZIP archive's central directory (ReadDirectory) and writes its entries into a
// folder (ExtractTo). Stored, deflate and Deflate64 entries, Zip64 records; no encryption,
// no multi-disk archives. The archive is read only through memory-mapped views. Every file
// written is checked against its entry's CRC-32; a mismatch is an error of that entry.
//
// Hostile archives are expected: an entry never writes outside the target folder (names
// that would are refused), never writes through a symbolic link, and sizes of 2 GiB or
// more, or beyond what the entry's compressed data can produce, are refused before
// anything is made; an archive whose entries share their data is refused whole before
// anything is written; every read of the archive is bounds-checked.
//
// Errors go to the observer as they happen and stay readable as LastError. An exception
// thrown by the observer closes what the call had open and passes on to the caller.
class Unzip {
public:
    explicit Unzip(UnzipObserver* observer = nullptr);
    ~Unzip();
    Unzip(const Unzip&) = delete;
    Unzip& operator=(const Unzip&) = delete;

    // The archive given to the last ReadDirectory.
    const QString& ArchivePath() const { return archivePath_; }
    // The archive comment read by the last ReadDirectory.
    const QString& Comment() const { return comment_; }
    int32_t EntryCount() const { return count_; }
    // The most recent error; no call clears it.
    const UnzipFailure& LastError() const { return lastError_; }

    // Reads the directory of the archive `archivePath`. True when the directory and the
    // end record were read.
    bool ReadDirectory(const QString& archivePath);
    // Writes every entry, or those `filter` selects, into `targetFolder`. True when every
    // entry was visited, whatever errors single entries raised; false, with nothing
    // written, for an archive whose entries overlap.
    bool ExtractTo(const QString& targetFolder);
    bool ExtractTo(const QString& targetFolder, const EntryFilter& filter);

    // A copy of entry `index`; an empty record outside the directory.
    ZipEntry Entry(int32_t index) const;

private:
    class DecoderEvents;

    bool Extract(const QString& targetFolder, const EntryFilter* filter);
    bool MapFileView(MappedView& view, uint64_t& pos, int64_t size, const QString& path);
    void Fail(UnzipFailure failure);
    void Fail(UnzipError error) { Fail(UnzipFailure{error, InflateError::None, QString()}); }
    // Entry `index`; an empty record outside the directory.
    const ZipEntry& EntryAt(int32_t index) const;
    void FailMapping(const QString& path);
    void FailDecoding(InflateError error) {
        Fail(UnzipFailure{UnzipError::DecodingFailed, error, QString()});
    }
    struct DirectoryPlace;
    bool ReadCentralDirectory(MappedView& archive);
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

    UnzipObserver* observer_;
    QString archivePath_;
    QString comment_;
    std::vector<ZipEntry> directory_;  // the records read; up to count_
    int32_t count_ = 0;
    int32_t currentIndex_ = -1;
    UnzipFailure lastError_;
};

}  // namespace codec
