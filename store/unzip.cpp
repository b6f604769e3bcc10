#include "store/unzip.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "store/inflate.h"
#include "store/mapped_view.h"
#include "store/name_pattern.h"
#include "store/output_tree.h"
#include "store/zip_names.h"

namespace store {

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

// Sizes the views and the decoder take: below 2 GiB.
constexpr uint32_t kLargestEntry = INT32_MAX;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
    return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16;
}

bool IsTrue(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Bool:
            return v.toBool();
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Double:
        case QMetaType::Float:
            return v.toDouble() != 0;
        case QMetaType::QString: {
            const QString s = v.toString().trimmed();
            if (s.compare(u"true", Qt::CaseInsensitive) == 0)
                return true;
            if (s.compare(u"false", Qt::CaseInsensitive) == 0)
                return false;
            bool number = false;
            const double d = s.toDouble(&number);
            return number && d != 0;
        }
        default:
            return false;
    }
}

// The entries an unzip call writes: every entry (no filter), a list of truth values by
// entry index, or a name pattern ("*.*" standing for "*"), worked out once per call.
class EntryFilter {
public:
    explicit EntryFilter(const QVariant& filter) {
        if (!filter.isValid()) {
            kind_ = Kind::All;
        } else if (filter.metaType().id() == QMetaType::QVariantList) {
            kind_ = Kind::Flags;
            for (const QVariant& v : filter.toList())
                flags_.append(IsTrue(v));
        } else if (filter.metaType() == QMetaType::fromType<QList<bool>>()) {
            kind_ = Kind::Flags;
            flags_ = filter.value<QList<bool>>();
        } else {
            kind_ = Kind::Pattern;
            pattern_ = filter.toString();
            if (pattern_ == u"*.*")
                pattern_ = QStringLiteral("*");
        }
    }

    bool Selects(int32_t idx, const QString& name) const {
        switch (kind_) {
            case Kind::All:
                return true;
            case Kind::Flags:
                return idx < flags_.size() && flags_[idx];
            case Kind::Pattern:
                break;
        }
        return MatchesNamePattern(name, pattern_);
    }

private:
    enum class Kind { All, Flags, Pattern };
    Kind kind_ = Kind::All;
    QList<bool> flags_;
    QString pattern_;
};

}  // namespace

class Unzip::DecoderEvents : public InflateOwner {
public:
    explicit DecoderEvents(Unzip& owner) : owner_(owner) {}
    void RaiseError(const char* message) override {
        owner_.RaiseError(QString::fromLatin1(message));
    }
    void Progress(int32_t pos, int32_t size) override {
        if (owner_.Progress)
            owner_.Progress(owner_.currentIndex_, pos, size);
    }

private:
    Unzip& owner_;
};

Unzip::Unzip() = default;
Unzip::~Unzip() = default;

void Unzip::RaiseError(const QString& text) {
    lastError_ = text;
    if (Error)
        Error(currentIndex_, lastError_);
}

ZipEntry Unzip::GetEntry(int32_t Idx) const {
    return EntryAt(Idx);
}

const ZipEntry& Unzip::EntryAt(int32_t Idx) const {
    static const ZipEntry empty;
    if (Idx < 0 || static_cast<size_t>(Idx) >= directory_.size())
        return empty;
    return directory_[static_cast<size_t>(Idx)];
}

// Opens (with a path) or moves a read view of `size` bytes at `pos`; a successful view
// moves `pos` past it. A size of 0 fails. A failure is reported with the path of this call,
// which is empty when the call only moved a view; it closes the file when the call was to
// open it, and otherwise only the view, so that a later entry can still be read.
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
        RaiseError(QStringLiteral("Error mapping file ") + path);
        return false;
    }
    pos += static_cast<uint64_t>(size);
    return true;
}

bool Unzip::Init(const QString& sZipName) {
    zipName_ = sZipName;
    comment_.clear();
    currentIndex_ = -1;
    directory_.clear();
    count_ = 0;
    MappedView archive;  // closed however this call ends
    return ReadDirectory(archive);
}

// Format notes: the end record is looked for only in the last 22 bytes, so an archive with
// an archive comment is found by walking its local headers instead, trusting the sizes in
// them (an entry streamed with a data descriptor after zero sizes usually stops that
// walk). Every position is 64-bit; a size that reaches past the end fails its view.
bool Unzip::ReadDirectory(MappedView& archive) {
    uint64_t pos = 0;
    if (!MapFileView(archive, pos, 1, zipName_))
        return false;
    pos = archive.fileSize() - kEndRecordSize;  // wraps for a short file: its view fails
    if (!MapFileView(archive, pos, kEndRecordSize, {}))
        return false;

    uint64_t count = 0;
    if (U32(archive.data()) == kEndSignature) {
        count = U16(archive.data() + 8);
        pos = U32(archive.data() + 16);
    } else {
        pos = 0;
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
                RaiseError(QStringLiteral("Unknown header"));
                return false;
            }
        }
    }

    count_ = static_cast<int32_t>(std::min<uint64_t>(count, INT32_MAX));
    directory_.reserve(std::min<size_t>(static_cast<size_t>(count_), 65536));
    for (int32_t i = 0; i < count_; ++i) {
        currentIndex_ = i;
        if (!MapFileView(archive, pos, kCentralHeaderSize, {}))
            return false;
        const uint8_t* h = archive.data();
        if (U32(h) != kCentralSignature) {
            RaiseError(QStringLiteral("Invalid center header"));
            return false;
        }
        ZipEntry& e = directory_.emplace_back();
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
        const bool utf8 = (e.Flags & 0x0800) != 0;
        e.Name = EntryNameFromText(BytesToString(v, nameLength, utf8));
        e.Extra = QByteArray(reinterpret_cast<const char*>(v + nameLength), extraLength);
        e.Comment = BytesToString(v + nameLength + extraLength, commentLength, utf8);
        e.IsFolder = e.CompressedSize == 0 && e.Name.endsWith(u'/');
    }

    // The end record after the directory, read without testing its signature.
    if (!MapFileView(archive, pos, kEndRecordSize, {}))
        return false;
    const uint16_t commentLength = U16(archive.data() + 20);
    if (commentLength > 0) {
        if (!MapFileView(archive, pos, commentLength, {}))
            return false;
        comment_ = BytesToString(archive.data(), commentLength, false);
    }
    return true;
}

bool Unzip::unzip(const QString& sTargetPath, const QVariant& vFilter) {
    currentIndex_ = -1;
    MappedView archive;  // closed however this call ends
    uint64_t pos = 0;
    if (!MapFileView(archive, pos, 1, zipName_))
        return false;
    OutputTree tree(sTargetPath);
    const QString base = sTargetPath.endsWith(u'/') ? sTargetPath : sTargetPath + u'/';
    const EntryFilter filter(vFilter);
    for (int32_t i = 0; i < count_; ++i) {
        currentIndex_ = i;
        const ZipEntry& entry = EntryAt(i);
        if (!filter.Selects(i, entry.Name))
            continue;
        if (IsUnsafeEntryName(entry.Name)) {
            RaiseError(entry.IsFolder ? QStringLiteral("Error creating folder")
                                      : QStringLiteral("Error creating output folder"));
            continue;
        }
        const QString path = base + entry.Name;
        if (entry.IsFolder) {
            if (tree.OpenFolder(entry.Name) < 0)
                RaiseError(QStringLiteral("Error creating folder"));
            continue;
        }
        bool stop = false;
        ExtractEntry(archive, tree, entry, path, stop);
        if (stop)
            return false;
    }
    return true;
}

void Unzip::ExtractEntry(MappedView& archive, OutputTree& tree, const ZipEntry& entry,
                         const QString& path, bool& stop) {
    uint64_t pos = entry.LocalHeaderOffset;
    if (!MapFileView(archive, pos, kLocalHeaderSize, {})) {
        stop = true;
        return;
    }
    const uint8_t* h = archive.data();
    // The local header's own name and extra lengths, which may differ from the central
    // header's, place the data.
    const uint64_t dataPos =
        uint64_t{entry.LocalHeaderOffset} + kLocalHeaderSize + U16(h + 26) + U16(h + 28);
    if (U32(h) != kLocalSignature)
        RaiseError(QStringLiteral("Invalid signature"));
    if (entry.Flags & 1) {
        RaiseError(QStringLiteral("Encryption not supported"));
        return;
    }
    if (entry.Method != 0 && entry.Method != 8 && entry.Method != 9) {
        RaiseError(entry.Method >= 2 && entry.Method <= 5
                       ? QStringLiteral("UnReduce not supported")
                       : QStringLiteral("Compression not supported"));
        return;
    }
    // Sizes the views cannot take are refused before anything is made, with the message
    // the view would give.
    if (entry.CompressedSize > kLargestEntry) {
        RaiseError(QStringLiteral("Error mapping file "));
        return;
    }
    if (entry.UncompressedSize > kLargestEntry) {
        RaiseError(QStringLiteral("Error mapping file ") + path);
        return;
    }
    if (entry.CompressedSize != 0) {
        uint64_t at = dataPos;
        if (!MapFileView(archive, at, entry.CompressedSize, {}))
            return;
    }
    WriteFile(archive, tree, entry, path);
}

void Unzip::WriteFile(MappedView& archive, OutputTree& tree, const ZipEntry& entry,
                      const QString& path) {
    const qsizetype slash = entry.Name.lastIndexOf(u'/');
    const int folder = tree.OpenFolder(slash < 0 ? QString() : entry.Name.left(slash));
    if (folder < 0) {
        RaiseError(QStringLiteral("Error creating output folder"));
        return;
    }
    const int fd = OutputTree::CreateFile(folder, entry.Name.mid(slash + 1));
    if (fd < 0) {
        RaiseError(QStringLiteral("Error mapping file ") + path);
        return;
    }
    MappedView out;
    if (entry.UncompressedSize == 0) {
        // An empty file: nothing to map.
        out.AdoptForWriting(fd, 0);
    } else if (!out.AdoptForWriting(fd, entry.UncompressedSize)) {
        RaiseError(QStringLiteral("Error mapping file ") + path);
        return;
    } else {
        bool decoded;
        if (entry.Method == 0) {
            decoded = CopyStored(archive, out, entry);
        } else {
            DecoderEvents events(*this);
            const uint8_t* in = entry.CompressedSize != 0 ? archive.data() : nullptr;
            decoded = Inflate(in, entry.CompressedSize, out.data(), out.length(), entry.Method == 9,
                              &events);
        }
        if (!decoded)
            return;  // the file keeps its length: what was written, then zeros
    }
    // Times go on after the last write through the mapping. Linux keeps no settable
    // creation time; the last-write time takes the entry's date, the access time now.
    out.Unmap();
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_NOW;
    times[1] = DateToFileTime(entry.FileDate);
    ::futimens(out.fd(), times);
}

bool Unzip::CopyStored(const MappedView& in, MappedView& out, const ZipEntry& entry) {
    if (entry.CompressedSize > entry.UncompressedSize) {
        RaiseError(QStringLiteral("OutStream overflow"));
        return false;
    }
    if (entry.CompressedSize != 0)
        std::memcpy(out.data(), in.data(), entry.CompressedSize);
    return true;
}

}  // namespace store
