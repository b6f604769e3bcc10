#include "codec/unzip.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "codec/inflate.h"
#include "codec/mapped_view.h"
#include "codec/output_file.h"
#include "codec/output_tree.h"
#include "codec/zip_names.h"

namespace codec {

namespace {

// ZIP records (little-endian): signatures and the offsets of the fields read.
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kDescriptorSignature = 0x08074b50;
constexpr int64_t kEndRecordSize = 22;
constexpr int64_t kCentralHeaderSize = 46;
constexpr int64_t kLocalHeaderSize = 30;
constexpr int64_t kDescriptorSize = 16;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr int64_t kZip64LocatorSize = 20;
constexpr int64_t kZip64EndRecordSize = 56;

// Extra fields: Zip64 sizes and offset, Info-ZIP Unicode path and comment.
constexpr uint16_t kZip64FieldId = 0x0001;
constexpr uint16_t kUnicodePathFieldId = 0x7075;
constexpr uint16_t kUnicodeCommentFieldId = 0x6375;

// Sizes the views and the decoder take: below 2 GiB.
constexpr uint32_t kLargestEntry = INT32_MAX;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
    return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16;
}
uint64_t U64(const uint8_t* p) {
    return U32(p) | static_cast<uint64_t>(U32(p + 4)) << 32;
}

// Format notes: the most bytes an entry's compressed data can produce. Stored data is
// copied as it is. A DEFLATE match of 258 bytes takes at least two bits (a one-bit length
// code and a one-bit distance code), so a byte of input yields at most 1032 bytes;
// Deflate64's longest match, 65,538 bytes, takes at least 18 bits (its length code carries
// 16 extra bits), so a byte yields at most 29,128.
uint64_t LargestOutput(const ZipEntry& e) {
    const uint64_t in = e.CompressedSize;
    switch (e.Method) {
        case 0:
            return in;
        case 9:
            return in * 29128;
        default:
            return in * 1032;
    }
}

// The span an entry takes in the archive: its local header, name, extra field and data.
struct EntrySpan {
    uint64_t start = 0;
    uint64_t end = 0;
    int32_t index = 0;
};

}  // namespace

// Passes the decoder's progress on to the observer. The decoder's failure is taken from
// its outcome once it returns (InflateEntry), so that every error of the reader is raised
// in one place.
class Unzip::DecoderEvents : public InflateOwner {
public:
    explicit DecoderEvents(Unzip& owner) : owner_(owner) {}
    void RaiseError(const char*) override {}
    void Progress(int32_t pos, int32_t size) override {
        if (owner_.observer_)
            owner_.observer_->OnProgress(owner_.currentIndex_, pos, size);
    }

private:
    Unzip& owner_;
};

Unzip::Unzip(UnzipObserver* observer) : observer_(observer) {}
Unzip::~Unzip() = default;

void Unzip::Fail(UnzipFailure failure) {
    lastError_ = std::move(failure);
    if (observer_)
        observer_->OnError(currentIndex_, lastError_);
}

ZipEntry Unzip::Entry(int32_t index) const {
    return EntryAt(index);
}

const ZipEntry& Unzip::EntryAt(int32_t index) const {
    static const ZipEntry empty;
    if (index < 0 || static_cast<size_t>(index) >= directory_.size())
        return empty;
    return directory_[static_cast<size_t>(index)];
}

// The failure to map the archive (or an output file) `path`. With no archive given there
// is no path to name.
void Unzip::FailMapping(const QString& path) {
    if (path.isEmpty())
        Fail(UnzipError::NoArchive);
    else
        Fail({UnzipError::MappingFailed, InflateError::None, path});
}

// Opens (with a path) or moves a read view of `size` bytes at `pos` of the archive; a
// successful view moves `pos` past it. A size of 0 fails. A failure names the archive; it
// closes the file when the call was to open it, and otherwise only the view, so that a
// later entry can still be read.
bool Unzip::MapFileView(MappedView& view, uint64_t& pos, int64_t size, const QString& path) {
    bool ok = size > 0;
    if (ok && !path.isEmpty())
        ok = view.OpenExisting(path);
    if (ok)
        ok = view.MapRead(pos, static_cast<uint64_t>(size));
    if (!ok) {
        if (path.isEmpty()) {
            view.Unmap();
        } else {
            view.Close();
        }
        FailMapping(archivePath_);
        return false;
    }
    pos += static_cast<uint64_t>(size);
    return true;
}

bool Unzip::ReadDirectory(const QString& archivePath) {
    archivePath_ = archivePath;
    comment_.clear();
    currentIndex_ = -1;
    directory_.clear();
    count_ = 0;
    MappedView archive;  // closed however this call ends
    return ReadCentralDirectory(archive);
}

// Where the central directory is and how many headers it holds, with the archive comment
// when the end record was found before the directory was read.
struct Unzip::DirectoryPlace {
    uint64_t count = 0;
    uint64_t offset = 0;
    bool endRecordRead = false;
    QString comment;
};

// Format notes: the end record (22 bytes) is followed only by its comment of up to 65,535
// bytes. It is looked for in the last 22 bytes, then backwards through the last 65,557,
// where a signature counts only when its comment length reaches exactly to the end of the
// file (a comment may hold the signature's bytes itself). A Zip64 end locator (20 bytes)
// right before it points to the Zip64 end record, whose 64-bit count and directory offset
// stand for the end record's (saturated, as 0xFFFF and 0xFFFFFFFF, when they do not fit).
// Not finding an end record is no failure: the local headers are walked instead.
bool Unzip::FindEndRecord(MappedView& archive, DirectoryPlace& place) {
    const uint64_t size = archive.fileSize();
    uint64_t end = size - kEndRecordSize;  // wraps for a short file: its view fails
    uint64_t pos = end;
    if (!MapFileView(archive, pos, kEndRecordSize, {}))
        return false;
    if (U32(archive.data()) != kEndSignature) {
        const uint64_t tail = std::min<uint64_t>(size, kEndRecordSize + 65535);
        pos = size - tail;
        if (!MapFileView(archive, pos, static_cast<int64_t>(tail), {}))
            return false;
        const uint8_t* t = archive.data();
        bool found = false;
        for (uint64_t p = tail - kEndRecordSize; p > 0 && !found;) {
            --p;
            if (U32(t + p) == kEndSignature && p + kEndRecordSize + U16(t + p + 20) == tail) {
                end = size - tail + p;
                found = true;
            }
        }
        if (!found)
            return true;
    }
    pos = end;
    if (!MapFileView(archive, pos, kEndRecordSize, {}))
        return false;
    place.count = U16(archive.data() + 8);
    place.offset = U32(archive.data() + 16);
    const uint16_t commentLength = U16(archive.data() + 20);
    if (commentLength > 0) {
        if (!MapFileView(archive, pos, commentLength, {}))
            return false;
        place.comment = BytesToString(archive.data(), commentLength, false);
    }
    place.endRecordRead = true;

    if (end < kZip64LocatorSize)
        return true;
    pos = end - kZip64LocatorSize;
    if (!MapFileView(archive, pos, kZip64LocatorSize, {}))
        return false;
    if (U32(archive.data()) != kZip64LocatorSignature)
        return true;
    pos = U64(archive.data() + 8);
    if (!MapFileView(archive, pos, kZip64EndRecordSize, {}))
        return false;
    if (U32(archive.data()) != kZip64EndSignature) {
        Fail(UnzipError::InvalidZip64EndRecord);
        return false;
    }
    // A header takes at least 46 bytes: a count beyond what the file can hold would only
    // make every later step try that many empty records.
    place.count = std::min<uint64_t>(U64(archive.data() + 24), size / kCentralHeaderSize);
    place.offset = U64(archive.data() + 48);
    return true;
}

// Format notes: without an end record, the local headers are walked from the start,
// trusting the sizes in them, up to the first central header (an entry streamed with a
// data descriptor after zero sizes usually stops that walk).
bool Unzip::WalkLocalHeaders(MappedView& archive, DirectoryPlace& place) {
    uint64_t pos = 0;
    uint64_t count = 0;
    for (;;) {
        uint64_t at = pos;
        if (!MapFileView(archive, at, kLocalHeaderSize, {}))
            return false;
        const uint8_t* h = archive.data();
        const uint32_t signature = U32(h);
        if (signature == kCentralSignature)
            break;
        if (signature == kLocalSignature) {
            ++count;
            pos += kLocalHeaderSize + uint64_t{U32(h + 18)} + U16(h + 26) + U16(h + 28);
        } else if (signature == kDescriptorSignature) {
            pos += kDescriptorSize;
        } else {
            Fail(UnzipError::UnknownHeader);
            return false;
        }
    }
    place.count = count;
    place.offset = pos;
    return true;
}

namespace {

// Format notes: the Zip64 extended information field (0x0001) holds 64-bit values for
// those of the central header's fields that are saturated, in this order: uncompressed
// size, compressed size, local header offset. A size beyond 32 bits stays saturated here:
// the reader refuses sizes of 2 GiB and more anyway.
void ApplyZip64Field(ZipEntry& e) {
    const QByteArrayView field = FindExtraField(e.Extra, kZip64FieldId);
    qsizetype at = 0;
    auto next = [&](uint64_t& value) {
        if (field.size() - at < 8)
            return;
        value = U64(reinterpret_cast<const uint8_t*>(field.data()) + at);
        at += 8;
    };
    uint64_t value = 0;
    if (e.UncompressedSize == UINT32_MAX) {
        value = UINT32_MAX;
        next(value);
        e.UncompressedSize = static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX));
    }
    if (e.CompressedSize == UINT32_MAX) {
        value = UINT32_MAX;
        next(value);
        e.CompressedSize = static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX));
    }
    if (e.LocalHeaderOffset == UINT32_MAX)
        next(e.LocalHeaderOffset);
}

}  // namespace

bool Unzip::ReadCentralDirectory(MappedView& archive) {
    uint64_t pos = 0;
    if (!MapFileView(archive, pos, 1, archivePath_))
        return false;
    DirectoryPlace place;
    if (!FindEndRecord(archive, place))
        return false;
    if (!place.endRecordRead && !WalkLocalHeaders(archive, place))
        return false;

    pos = place.offset;
    count_ = static_cast<int32_t>(std::min<uint64_t>(place.count, INT32_MAX));
    directory_.reserve(std::min<size_t>(static_cast<size_t>(count_), 65536));
    for (int32_t i = 0; i < count_; ++i) {
        currentIndex_ = i;
        if (!MapFileView(archive, pos, kCentralHeaderSize, {}))
            return false;
        const uint8_t* h = archive.data();
        if (U32(h) != kCentralSignature) {
            Fail(UnzipError::InvalidCentralHeader);
            return false;
        }
        ZipEntry& e = directory_.emplace_back();
        const uint16_t versionMadeBy = U16(h + 4);
        e.Flags = U16(h + 8);
        e.Method = U16(h + 10);
        e.FileDate = DosDateTimeToDate(U16(h + 14), U16(h + 12));
        e.Crc32 = U32(h + 16);
        e.CompressedSize = U32(h + 20);
        e.UncompressedSize = U32(h + 24);
        e.DiskNumberStart = U16(h + 34);
        e.InternalAttributes = U16(h + 36);
        e.ExternalAttributes = U32(h + 38);
        e.LocalHeaderOffset = U32(h + 42);
        const uint16_t nameLength = U16(h + 28);
        const uint16_t extraLength = U16(h + 30);
        const uint16_t commentLength = U16(h + 32);
        if (!MapFileView(archive, pos, int64_t{nameLength} + extraLength + commentLength, {})) {
            return false;
        }
        const uint8_t* v = archive.data();
        e.Extra = QByteArray(reinterpret_cast<const char*>(v + nameLength), extraLength);
        ApplyZip64Field(e);
        e.Name = EntryNameFromText(
            EntryText(v, nameLength, e.Flags, versionMadeBy, e.Extra, kUnicodePathFieldId));
        e.Comment = EntryText(v + nameLength + extraLength, commentLength, e.Flags, versionMadeBy,
                              e.Extra, kUnicodeCommentFieldId);
        e.IsFolder = e.CompressedSize == 0 && e.Name.endsWith(u'/');
    }

    if (!place.endRecordRead) {
        // The end record after the directory, read without testing its signature.
        if (!MapFileView(archive, pos, kEndRecordSize, {}))
            return false;
        const uint16_t commentLength = U16(archive.data() + 20);
        if (commentLength > 0) {
            if (!MapFileView(archive, pos, commentLength, {}))
                return false;
            place.comment = BytesToString(archive.data(), commentLength, false);
        }
    }
    comment_ = place.comment;
    return true;
}

bool Unzip::ExtractTo(const QString& targetFolder) {
    return Extract(targetFolder, nullptr);
}

bool Unzip::ExtractTo(const QString& targetFolder, const EntryFilter& filter) {
    return Extract(targetFolder, &filter);
}

// `filter` null: every entry.
bool Unzip::Extract(const QString& targetFolder, const EntryFilter* filter) {
    currentIndex_ = -1;
    MappedView archive;  // closed however this call ends
    uint64_t pos = 0;
    if (!MapFileView(archive, pos, 1, archivePath_))
        return false;
    const int32_t overlapping = FindOverlap(archive);
    if (overlapping >= 0) {
        currentIndex_ = overlapping;
        Fail(UnzipError::OverlappingEntries);
        return false;
    }
    OutputTree tree(targetFolder);
    EntryBuffer buffer;  // released however this call ends
    const QString base = targetFolder.endsWith(u'/') ? targetFolder : targetFolder + u'/';
    for (int32_t i = 0; i < count_; ++i) {
        currentIndex_ = i;
        const ZipEntry& entry = EntryAt(i);
        if (filter && !filter->Selects(i, entry.Name))
            continue;
        if (IsUnsafeEntryName(entry.Name)) {
            Fail(entry.IsFolder ? UnzipError::FolderNotCreated
                                : UnzipError::OutputFolderNotCreated);
            continue;
        }
        const QString path = base + entry.Name;
        if (entry.IsFolder) {
            if (tree.OpenFolder(entry.Name) < 0)
                Fail(UnzipError::FolderNotCreated);
            continue;
        }
        bool stop = false;
        ExtractEntry(archive, tree, buffer, entry, path, stop);
        if (stop)
            return false;
    }
    return true;
}

// Format notes: in an archive that a tool writes, each entry's local header, name, extra
// field and data lie in a span of their own. Central headers that share one local record,
// or data that runs on into another entry's record, would write the same compressed bytes
// again and again: a few kilobytes can claim gigabytes that way. The spans are measured
// with the local headers' own name and extra lengths (which may differ from the central
// header's). An entry whose local header or data reaches past the archive's end writes
// nothing from there and is left to fail on its own; folder entries read no local record.
// Neither takes a span. Returns the index of an entry that overlaps another, or -1.
int32_t Unzip::FindOverlap(MappedView& archive) const {
    const uint64_t size = archive.fileSize();
    if (!archive.MapRead(0, size))
        return -1;
    const uint8_t* file = archive.data();
    std::vector<EntrySpan> spans;
    spans.reserve(directory_.size());
    for (size_t i = 0; i < directory_.size(); ++i) {
        const ZipEntry& e = directory_[i];
        if (e.IsFolder || e.LocalHeaderOffset > size ||
            size - e.LocalHeaderOffset < kLocalHeaderSize)
            continue;
        const uint8_t* h = file + e.LocalHeaderOffset;
        const uint64_t end = e.LocalHeaderOffset + kLocalHeaderSize + U16(h + 26) + U16(h + 28) +
                             uint64_t{e.CompressedSize};
        if (end <= size)
            spans.push_back({e.LocalHeaderOffset, end, static_cast<int32_t>(i)});
    }
    archive.Unmap();
    std::stable_sort(spans.begin(), spans.end(),
                     [](const EntrySpan& a, const EntrySpan& b) { return a.start < b.start; });
    uint64_t reached = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        if (i > 0 && spans[i].start < reached)
            return spans[i].index;
        reached = std::max(reached, spans[i].end);
    }
    return -1;
}

void Unzip::ExtractEntry(MappedView& archive, OutputTree& tree, EntryBuffer& buffer,
                         const ZipEntry& entry, const QString& path, bool& stop) {
    uint64_t pos = entry.LocalHeaderOffset;
    if (!MapFileView(archive, pos, kLocalHeaderSize, {})) {
        stop = true;
        return;
    }
    const uint8_t* h = archive.data();
    // The local header's own name and extra lengths, which may differ from the central
    // header's, place the data.
    const uint64_t dataPos = entry.LocalHeaderOffset + kLocalHeaderSize + U16(h + 26) + U16(h + 28);
    if (U32(h) != kLocalSignature)
        Fail(UnzipError::InvalidLocalSignature);
    if (entry.Flags & 1) {
        Fail(UnzipError::EncryptionNotSupported);
        return;
    }
    if (entry.Method != 0 && entry.Method != 8 && entry.Method != 9) {
        Fail(entry.Method >= 2 && entry.Method <= 5 ? UnzipError::UnReduceNotSupported
                                                    : UnzipError::CompressionNotSupported);
        return;
    }
    // Sizes the views cannot take are refused before anything is made, with the message
    // the view would give.
    if (entry.CompressedSize > kLargestEntry) {
        FailMapping(archivePath_);
        return;
    }
    if (entry.UncompressedSize > kLargestEntry) {
        FailMapping(path);
        return;
    }
    if (entry.CompressedSize != 0) {
        uint64_t at = dataPos;
        if (!MapFileView(archive, at, entry.CompressedSize, {}))
            return;
    }
    // A declared size beyond what the data can produce would end short: refused before the
    // file is made, so that no space is taken for bytes that can never come.
    if (entry.UncompressedSize > LargestOutput(entry)) {
        Fail(UnzipError::DataEndsShort);
        return;
    }
    WriteFile(archive, tree, buffer, entry, path);
}

void Unzip::WriteFile(MappedView& archive, OutputTree& tree, EntryBuffer& buffer,
                      const ZipEntry& entry, const QString& path) {
    const qsizetype slash = entry.Name.lastIndexOf(u'/');
    const int folder = tree.OpenFolder(slash < 0 ? QString() : entry.Name.left(slash));
    if (folder < 0) {
        Fail(UnzipError::OutputFolderNotCreated);
        return;
    }
    const int fd = OutputTree::CreateFile(folder, entry.Name.mid(slash + 1));
    if (fd < 0) {
        FailMapping(path);
        return;
    }
    OutputFile out(fd);
    if (!out.Reserve(entry.UncompressedSize)) {
        FailMapping(path);
        return;
    }
    // An empty entry decodes nothing; its CRC is that of no bytes.
    if (entry.UncompressedSize != 0) {
        const bool decoded = entry.Method == 0 ? CopyStored(archive, out, entry, path)
                                               : InflateEntry(archive, out, buffer, entry, path);
        if (!decoded)
            return;  // the file keeps its length: what was written, then zeros
    }
    // Linux keeps no settable creation time; the last-write time takes the entry's date,
    // the access time now.
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_NOW;
    times[1] = DateToFileTime(entry.FileDate);
    ::futimens(out.fd(), times);
    if (out.crc() != entry.Crc32)
        Fail({UnzipError::CrcMismatch, InflateError::None, entry.Name});
}

// The stored bytes go from the archive's view to the file (an entry that holds fewer than
// its size was refused before).
bool Unzip::CopyStored(const MappedView& in, OutputFile& out, const ZipEntry& entry,
                       const QString& path) {
    if (entry.CompressedSize > entry.UncompressedSize) {
        Fail(UnzipError::StoredDataTooLong);
        return false;
    }
    if (!out.Write(in.data(), entry.CompressedSize)) {
        FailMapping(path);
        return false;
    }
    return true;
}

// Smaller entries are decoded into the call's buffer and written from there; larger ones
// straight into their file's mapping (see OutputFile). A damaged stream still leaves what
// was decoded before the damage in the file. A stream that ends before the entry's size
// is reached fails the entry: its file would hold zeros the archive never held.
bool Unzip::InflateEntry(const MappedView& in, OutputFile& out, EntryBuffer& buffer,
                         const ZipEntry& entry, const QString& path) {
    const size_t size = entry.UncompressedSize;
    const uint8_t* data = entry.CompressedSize != 0 ? in.data() : nullptr;
    const bool deflate64 = entry.Method == 9;
    DecoderEvents events(*this);
    InflateOutcome outcome;
    bool ok = false;
    if (size > EntryBuffer::kLargest) {
        uint8_t* mapped = out.Map(size);
        if (mapped == nullptr) {
            FailMapping(path);
            return false;
        }
        ok = Inflate(data, entry.CompressedSize, mapped, size, deflate64, &events, &outcome);
        if (!ok)
            FailDecoding(outcome.error);
        out.CountAndUnmap(size);
    } else {
        uint8_t* decoded = buffer.Get(size);
        if (decoded == nullptr) {
            FailMapping(path);
            return false;
        }
        ok = Inflate(data, entry.CompressedSize, decoded, size, deflate64, &events, &outcome);
        if (!ok)
            FailDecoding(outcome.error);
        if (!out.Write(decoded, outcome.written)) {
            if (ok)
                FailMapping(path);
            return false;
        }
    }
    if (ok && outcome.written < size) {
        Fail(UnzipError::DataEndsShort);
        return false;
    }
    return ok;
}

}  // namespace codec
