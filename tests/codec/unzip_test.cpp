// The ZIP reader on archives built byte by byte: the directory, the messages and events,
// selection, names, times and the entries that fail one by one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <stdexcept>

#include "codec/dos_time.h"
#include "codec/unzip.h"
#include "codec/zip_names.h"
#include "tests/codec/unzip_fixture.h"
#include "tests/codec/zip_builder.h"

namespace {

using codectest::Events;
using codectest::Sandbox;
using codectest::ZipBuilder;
using codectest::ZipBuilderEntry;

// Builds n lowercase letters, letter i being 'a' + (i*7 + seed) % 26: for n = 3 and seed = 1 that
// is 1, 8, 15, so "bip". Because 7 and 26 share no factor, the text repeats every 26 letters, and
// each seed gives a different text of the same length.
QByteArray Text(int n, char seed) {
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(static_cast<char>('a' + (i * 7 + seed) % 26));
    return b;
}

// An archive built with no entries is only the end record. Reading and extracting it both succeed,
// nothing lands in the target, and the last error keeps an empty message.
TEST(UnzipDirectory, ArchiveOfOnlyAnEndRecordHasNoEntries) {
    Sandbox sb;
    codec::Unzip zip;
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(ZipBuilder().Build())));
    EXPECT_EQ(zip.EntryCount(), 0);
    EXPECT_EQ(zip.ArchivePath(), sb.archive());
    EXPECT_TRUE(zip.ExtractTo(sb.target()));
    EXPECT_TRUE(codectest::Tree(sb.target()).empty());
    EXPECT_EQ(zip.LastError().Message(), QString());
}

// Every failure to map names the archive; without one there is none to name.
TEST(UnzipDirectory, ArchivesThatCannotBeOpenedNameTheirPath) {
    Sandbox sb;
    // Neither byte string can hold a 22-byte end record. The zero-length file and the 21-byte one
    // fail the same way, with the same message.
    const struct {
        const char* name;
        QByteArray bytes;
    } kCases[] = {
        {"empty file", QByteArray()},
        {"shorter than an end record", QByteArray(21, 'x')},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Events ev;
        codec::Unzip zip(&ev);
        EXPECT_FALSE(zip.ReadDirectory(sb.WriteArchive(c.bytes)));
        EXPECT_EQ(zip.EntryCount(), 0);
        const QString expected = QStringLiteral("Error mapping file ") + sb.archive();
        EXPECT_EQ(zip.LastError().Message(), expected);
        // The observer gets the same text as LastError, exactly once, with index -1 because the
        // failure belongs to no entry.
        EXPECT_EQ(ev.messages(), QStringList{expected});
        ASSERT_EQ(ev.errors.size(), 1u);
        EXPECT_EQ(ev.errors[0].first, -1);
    }
    // A path with no file behind it fails with the same mapping message as a file that is too
    // short.
    codec::Unzip missing;
    EXPECT_FALSE(missing.ReadDirectory(sb.root() + "/missing.zip"));
    EXPECT_EQ(missing.LastError().Message(), "Error mapping file " + sb.root() + "/missing.zip");
    // Without a directory read there is no path: extracting cannot open anything.
    codec::Unzip fresh;
    EXPECT_FALSE(fresh.ExtractTo(sb.target()));
    EXPECT_EQ(fresh.LastError().Message(), QStringLiteral("No archive to open"));
    // An empty path is treated like no path at all.
    EXPECT_FALSE(fresh.ReadDirectory(QString()));
    EXPECT_EQ(fresh.LastError().Message(), QStringLiteral("No archive to open"));
}

// The end record is found behind its comment, and the comment comes from it.
TEST(UnzipDirectory, ArchiveWithCommentIsFoundByItsEndRecord) {
    Sandbox sb;
    ZipBuilder b;
    b.AddStored("a.txt", "first").AddDeflated("b.txt", Text(5000, 1));
    // The comment carries a copy of the end record's signature. A reader that took those bytes for
    // the record would misread both the count and the comment, and the checks below show it used
    // the real record.
    b.comment = "package comment PK\x05\x06 with the record's signature in it";
    codec::Unzip zip;
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_EQ(zip.EntryCount(), 2);
    EXPECT_TRUE(zip.Comment().startsWith("package comment PK"));
    EXPECT_TRUE(zip.Comment().endsWith("with the record's signature in it"));
    EXPECT_EQ(zip.Entry(1).Name, "b.txt");
    EXPECT_EQ(zip.Entry(1).Method, 8);
    // An index below zero gives an entry with an empty name rather than a failure.
    EXPECT_EQ(zip.Entry(-1).Name, QString());
    ASSERT_TRUE(zip.ExtractTo(sb.target()));
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/b.txt"), Text(5000, 1));
}

// Bytes after the end record hide it (its comment does not reach the end): the local
// headers are walked instead, and the comment comes from the end record after the
// directory.
TEST(UnzipDirectory, TrailingBytesLeadToAWalkOfTheLocalHeaders) {
    Sandbox sb;
    ZipBuilder b;
    b.AddStored("a.txt", "first").AddDeflated("b.txt", Text(5000, 1));
    b.comment = "package comment";
    codec::Unzip zip;
    // The appended text follows the end record. Even so, both entries and the full comment are
    // still recovered.
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build() + "trailing bytes")));
    EXPECT_EQ(zip.EntryCount(), 2);
    EXPECT_EQ(zip.Comment(), "package comment");
    ASSERT_TRUE(zip.ExtractTo(sb.target()));
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/b.txt"), Text(5000, 1));
}

TEST(UnzipDirectory, EndRecordDecidesHowManyEntriesAreRead) {
    Sandbox sb;
    ZipBuilder b;
    b.AddStored("a.txt", "first").AddStored("b.txt", "second");
    // The end record claims one entry while two central headers follow. Only the first is read,
    // and only one file is extracted.
    b.endEntryCount = 1;
    codec::Unzip zip;
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_EQ(zip.EntryCount(), 1);
    ASSERT_TRUE(zip.ExtractTo(sb.target()));
    EXPECT_EQ(codectest::Tree(sb.target()).size(), 1u);
}

// The walk trusts the sizes in the local headers; a header that is none of the three
// records stops it.
TEST(UnzipDirectory, WalkStopsAtAnUnknownHeader) {
    Sandbox sb;
    ZipBuilder b;
    ZipBuilderEntry e;
    e.name = "a.txt";
    e.data = "data";
    // This local signature matches no known record. The "x" appended below hides the end record,
    // so the walk runs and meets this header first.
    e.localSignature = 0x12345678;
    b.Add(e);
    codec::Unzip zip;
    EXPECT_FALSE(zip.ReadDirectory(sb.WriteArchive(b.Build() + "x")));
    EXPECT_EQ(zip.LastError().Message(), "Unknown header");
}

// The end record promises more central headers than there are: reading the directory fails at the
// first missing one (a wrong signature, or no room for a header at all), keeps the count, and
// extracting still extracts the entries read; each empty record names the target folder itself
// as a file, which cannot be made.
TEST(UnzipDirectory, DirectoryCutShortStillExtractsTheEntriesRead) {
    // The archive holds two central headers but the end record claims three, so a third is read
    // from whatever follows the second.
    ZipBuilder b;
    b.AddStored("a.txt", "first").AddStored("b.txt", "second");
    b.endEntryCount = 3;
    Events ev;
    codec::Unzip zip(&ev);
    {
        Sandbox sb;
        // With nothing between the directory and the end record there is no room for a third
        // header. The failure carries the mapping message, yet the count of 3 is kept.
        EXPECT_FALSE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
        EXPECT_EQ(zip.LastError().Message(), "Error mapping file " + sb.archive());
        EXPECT_EQ(zip.EntryCount(), 3);
    }
    // Filler bytes before the end record give the third header room to be read. It is then
    // rejected by its signature instead, with index 2.
    b.gapBeforeEnd = QByteArray(30, 'g');
    Sandbox sb;
    // Errors from the first round are cleared so that the count below covers this read only.
    ev.errors.clear();
    EXPECT_FALSE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_EQ(zip.LastError().Message(), "Invalid center header");
    ASSERT_EQ(ev.errors.size(), 1u);
    EXPECT_EQ(ev.errors[0].first, 2);
    EXPECT_EQ(zip.EntryCount(), 3);
    // The slot for the failed header stays in the directory, with an empty name.
    EXPECT_EQ(zip.Entry(2).Name, QString());

    // Extracting still returns true: entries 0 and 1 are written. The empty-named entry 2 resolves
    // to the target folder plus "/", which cannot be opened as a file, so it raises the one error.
    ev.errors.clear();
    EXPECT_TRUE(zip.ExtractTo(sb.target()));
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/a.txt"), "first");
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/b.txt"), "second");
    ASSERT_EQ(ev.errors.size(), 1u);
    EXPECT_EQ(ev.errors[0], std::make_pair(2, "Error mapping file " + sb.target() + "/"));
}

TEST(UnzipExtract, FoldersAreMadeAndTheTrailingSeparatorDoesNotMatter) {
    ZipBuilder b;
    b.AddStored("docs/", "");
    b.AddStored("docs/readme.txt", "read me");
    b.AddDeflated("src/deep/er/main.wf", Text(20000, 3));
    b.AddStored("empty/", "");
    // Each round extracts once into the bare target path and once with a trailing "/". Both must
    // give the same tree with no errors.
    for (const QString& suffix : {QString(), QStringLiteral("/")}) {
        Sandbox sb;
        Events ev;
        codec::Unzip zip(&ev);
        ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
        // A name ending in "/" marks a folder entry; a name ending in a file name does not.
        EXPECT_TRUE(zip.Entry(0).IsFolder);
        EXPECT_FALSE(zip.Entry(1).IsFolder);
        ASSERT_TRUE(zip.ExtractTo(sb.target() + suffix));
        // Tree lists folders as "<folder>". The folders src, src/deep and src/deep/er have no
        // entries of their own, so they are made from the file's path, while empty/ comes only
        // from its folder entry.
        const std::map<QString, QByteArray> expected = {
            {"docs", "<folder>"},
            {"docs/readme.txt", "read me"},
            {"empty", "<folder>"},
            {"src", "<folder>"},
            {"src/deep", "<folder>"},
            {"src/deep/er", "<folder>"},
            {"src/deep/er/main.wf", Text(20000, 3)},
        };
        EXPECT_EQ(codectest::Tree(sb.target()), expected);
        EXPECT_TRUE(ev.errors.empty());
    }
}

TEST(UnzipExtract, MissingTargetFolderIsMade) {
    Sandbox sb;
    codec::Unzip zip;
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(ZipBuilder().AddStored("x.txt", "x").Build())));
    // Neither level below the target exists yet. Both are made before the file is written.
    ASSERT_TRUE(zip.ExtractTo(sb.target() + "/new/deeper"));
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/new/deeper/x.txt"), "x");
}

TEST(UnzipExtract, ExistingFilesAreReplaced) {
    Sandbox sb;
    // The older file is longer than the new contents. Reading back exactly "new" shows the file
    // was cut to the new length, not written over in place.
    codectest::WriteBytes(sb.target() + "/x.txt", "an older and longer text");
    codec::Unzip zip;
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(ZipBuilder().AddStored("x.txt", "new").Build())));
    ASSERT_TRUE(zip.ExtractTo(sb.target()));
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/x.txt"), "new");
}

// Entries that fail on their own: the message, then the next entry; extracting still gives
// true.
TEST(UnzipExtract, FailingEntriesRaiseTheirMessageAndTheNextEntryFollows) {
    // Each case sets one entry's method and flags. Flags bit 0 marks the entry as encrypted, and
    // every other case uses a method number the reader does not decode.
    const struct {
        const char* name;
        uint16_t method;
        uint16_t flags;
        codec::UnzipError error;
        const char* message;
    } kCases[] = {
        {"encrypted", 8, 1, codec::UnzipError::EncryptionNotSupported, "Encryption not supported"},
        {"shrunk", 1, 0, codec::UnzipError::CompressionNotSupported, "Compression not supported"},
        {"reduced 1", 2, 0, codec::UnzipError::UnReduceNotSupported, "UnReduce not supported"},
        {"reduced 4", 5, 0, codec::UnzipError::UnReduceNotSupported, "UnReduce not supported"},
        {"imploded", 6, 0, codec::UnzipError::CompressionNotSupported, "Compression not supported"},
        {"bzip2", 12, 0, codec::UnzipError::CompressionNotSupported, "Compression not supported"},
        {"lzma", 14, 0, codec::UnzipError::CompressionNotSupported, "Compression not supported"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Sandbox sb;
        ZipBuilder b;
        ZipBuilderEntry e;
        e.name = "skipped.bin";
        e.data = "whatever";
        e.method = c.method;
        e.flags = c.flags;
        // The failing entry sits between two stored ones. Its error therefore carries index 1, and
        // both neighbours must still be written.
        b.AddStored("before.txt", "1").Add(e).AddStored("after.txt", "2");
        Events ev;
        codec::Unzip zip(&ev);
        ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
        EXPECT_TRUE(zip.ExtractTo(sb.target()));
        ASSERT_EQ(ev.errors.size(), 1u);
        EXPECT_EQ(ev.errors[0], std::make_pair(1, QString(c.message)));
        // After the call returns true, the last error still keeps the failing entry's message and
        // its code.
        EXPECT_EQ(zip.LastError().Message(), c.message);
        EXPECT_EQ(zip.LastError().error, c.error);
        // Only the two stored files remain, because the failing entry leaves no file behind.
        const std::map<QString, QByteArray> expected = {{"before.txt", "1"}, {"after.txt", "2"}};
        EXPECT_EQ(codectest::Tree(sb.target()), expected);
    }
}

TEST(UnzipExtract, WrongLocalSignatureIsReportedAndTheEntryStillExtracted) {
    Sandbox sb;
    ZipBuilder b;
    ZipBuilderEntry e;
    e.name = "x.txt";
    e.data = "still here";
    // The local header gets a zero signature while its central header stays valid.
    e.localSignature = 0x0;
    b.Add(e);
    Events ev;
    codec::Unzip zip(&ev);
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_TRUE(zip.ExtractTo(sb.target()));
    // The bad local signature raises one message, yet the entry's bytes are still found and
    // written.
    EXPECT_EQ(ev.messages(), QStringList{"Invalid signature"});
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/x.txt"), "still here");
}

TEST(UnzipExtract, StoredEntriesCopyWhatTheyHold) {
    Sandbox sb;
    ZipBuilder b;
    ZipBuilderEntry shorter;  // fewer bytes than the size: no file, not even zeros
    shorter.name = "short.bin";
    shorter.data = "abc";
    // The size and the CRC describe six bytes while only three are stored.
    shorter.uncompressedSize = 6;
    shorter.crc = codectest::Crc32(QByteArray("abc\0\0\0", 6));
    ZipBuilderEntry longer;  // more bytes than the size: nothing is copied
    longer.name = "long.bin";
    longer.data = "abcdef";
    // Six bytes are stored against a declared size of four.
    longer.uncompressedSize = 4;
    // At 65536 bytes per piece, 200000 bytes span three full pieces and a fourth of 3392 bytes.
    const QByteArray big = Text(200000, 5);  // several 64 KiB pieces
    b.Add(shorter).Add(longer).AddStored("big.txt", big);
    Events ev;
    codec::Unzip zip(&ev);
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_TRUE(zip.ExtractTo(sb.target()));
    // The short entry ends with "InStream depleated" at index 0 and leaves no file. The long one
    // ends with "OutStream overflow" at index 1 and leaves a file of four zero bytes: it has the
    // declared length though nothing was copied into it.
    EXPECT_FALSE(QFileInfo::exists(sb.target() + "/short.bin"));
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/long.bin"), QByteArray(4, '\0'));
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/big.txt"), big);
    EXPECT_EQ(ev.errors, (std::vector<std::pair<int32_t, QString>>{{0, "InStream depleated"},
                                                                   {1, "OutStream overflow"}}));
    EXPECT_TRUE(ev.progress.empty());  // stored data raises no Progress
}

// Damaged deflate data: the decoder's message; the file keeps its full length, with what
// was decoded before the damage and zeros after it.
TEST(UnzipExtract, DamagedDeflateDataKeepsWhatWasDecoded) {
    Sandbox sb;
    ZipBuilder b;
    ZipBuilderEntry e;
    e.name = "damaged.txt";
    e.method = 8;
    // A stored block "abc" (not final), then block type 3.
    e.data = QByteArray::fromHex("0003 00fc ff616263 07");
    // The declared size of 10 fixes the file's length, so the 3 decoded bytes are followed by 7
    // zeros.
    e.uncompressedSize = 10;
    b.Add(e).AddStored("next.txt", "next");
    Events ev;
    codec::Unzip zip(&ev);
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_TRUE(zip.ExtractTo(sb.target()));
    EXPECT_EQ(ev.messages(), QStringList{"Error in compressed data"});
    // The last error carries both the reader's own code and the decoder's code.
    EXPECT_EQ(zip.LastError().error, codec::UnzipError::DecodingFailed);
    EXPECT_EQ(zip.LastError().decoderError, codec::InflateError::CompressedData);
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/damaged.txt"),
              QByteArray("abc\0\0\0\0\0\0\0", 10));
    // The damage stays within its entry, and the stored entry after it is written whole.
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/next.txt"), "next");
}

// Every entry's bytes are checked against its CRC-32, whichever way they reach the disk:
// stored, deflated into the reused buffer, or deflated into the file's own mapping (entries
// above 16 MiB). A mismatch names the entry and the next entry follows.
TEST(UnzipExtract, EveryEntryIsCheckedAgainstItsCrc) {
    const QByteArray small = Text(100000, 3);
    // 17 << 20 is 17 MiB, above the 16 MiB that sends an entry to its file's own mapping. The
    // 100000-byte text goes through the reused buffer instead.
    const QByteArray large = Text(17 << 20, 4);
    const QByteArray largeStream = codectest::RawDeflate(large, 1);
    // With delta 0 every CRC matches and no error is raised. With delta 1, each of the four
    // entries below is off by one and raises its own CRC message, indexed 0 to 3.
    for (const uint32_t delta : {0u, 1u}) {
        SCOPED_TRACE(delta);
        Sandbox sb;
        ZipBuilder b;
        ZipBuilderEntry stored;
        stored.name = "docs/stored.txt";
        stored.data = small;
        stored.crc = codectest::Crc32(small) + delta;
        ZipBuilderEntry buffered;
        buffered.name = "buffered.txt";
        buffered.method = 8;
        buffered.data = codectest::RawDeflate(small);
        buffered.uncompressedSize = static_cast<uint32_t>(small.size());
        buffered.crc = codectest::Crc32(small) + delta;
        // Copied from buffered, so it keeps method 8 and only its name, data, size and CRC change.
        ZipBuilderEntry mapped = buffered;
        mapped.name = "mapped.txt";
        mapped.data = largeStream;
        mapped.uncompressedSize = static_cast<uint32_t>(large.size());
        mapped.crc = codectest::Crc32(large) + delta;
        ZipBuilderEntry empty;
        empty.name = "empty.txt";
        // An entry with no data has a CRC-32 of 0, so a stored CRC equal to delta matches only
        // when delta is 0.
        empty.crc = delta;
        b.Add(stored).Add(buffered).Add(mapped).Add(empty).AddStored("last.txt", "last");
        Events ev;
        codec::Unzip zip(&ev);
        ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
        EXPECT_TRUE(zip.ExtractTo(sb.target()));
        // last.txt is added with its real CRC, so it raises no error in either round.
        std::vector<std::pair<int32_t, QString>> expected;
        if (delta != 0) {
            expected = {{0, "CRC error in file docs/stored.txt"},
                        {1, "CRC error in file buffered.txt"},
                        {2, "CRC error in file mapped.txt"},
                        {3, "CRC error in file empty.txt"}};
        }
        EXPECT_EQ(ev.errors, expected);
        // The bytes are written all the same: a caller that cares stages them.
        EXPECT_TRUE(codectest::ReadBytes(sb.target() + "/docs/stored.txt") == small);
        EXPECT_TRUE(codectest::ReadBytes(sb.target() + "/buffered.txt") == small);
        EXPECT_TRUE(codectest::ReadBytes(sb.target() + "/mapped.txt") == large);
        EXPECT_EQ(codectest::ReadBytes(sb.target() + "/last.txt"), "last");
    }
}

TEST(UnzipEvents, ProgressAfterEachBlockAndErrorsWithTheirIndex) {
    Sandbox sb;
    ZipBuilder b;
    ZipBuilderEntry e;
    e.name = "blocks.txt";
    e.method = 8;
    // Stored "ab" (not final), then a final fixed block "c".
    e.data = QByteArray::fromHex("000200fdff6162 4b0600");
    // The stream is ten bytes, and the stored block takes the first seven. Progress therefore
    // reads 7 of 10 after that block and 10 of 10 after the fixed block, both for entry 1.
    e.uncompressedSize = 3;
    e.crc = codectest::Crc32("abc");
    // first.txt is stored and raises no progress, so the deflated entry is index 1 and bad.txt is
    // index 2.
    b.AddStored("first.txt", "1").Add(e);
    ZipBuilderEntry bad = e;
    bad.name = "bad.txt";
    // The decoder rejects this single byte. It raises the error for index 2 and adds no progress
    // entry.
    bad.data = QByteArray::fromHex("07");
    b.Add(bad);
    Events ev;
    codec::Unzip zip(&ev);
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_TRUE(zip.ExtractTo(sb.target()));
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/blocks.txt"), "abc");
    const std::vector<std::array<int32_t, 3>> progress = {{1, 7, 10}, {1, 10, 10}};
    EXPECT_EQ(ev.progress, progress);
    EXPECT_EQ(ev.errors,
              (std::vector<std::pair<int32_t, QString>>{{2, "Error in compressed data"}}));
}

// A listener that throws stops the call; the exception reaches the caller, and the
// archive and the output file are closed (the archive's lock is free again).
TEST(UnzipEvents, ExceptionFromAListenerPassesOnAndClosesEverything) {
    Sandbox sb;
    ZipBuilder b;
    b.AddDeflated("a.txt", Text(1000, 2)).AddStored("b.txt", "b");
    // The listener throws on the first progress, which comes from the deflated a.txt, so b.txt is
    // never reached.
    struct Throwing : codec::UnzipObserver {
        void OnProgress(int32_t, int32_t, int32_t) override {
            throw std::runtime_error("listener");
        }
    } listener;
    codec::Unzip zip(&listener);
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_THROW(zip.ExtractTo(sb.target()), std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(sb.target() + "/b.txt"));
    // a.txt already has its declared length of 1000 when the exception leaves the call.
    EXPECT_EQ(QFileInfo(sb.target() + "/a.txt").size(), 1000);
    // A non-blocking exclusive lock succeeds only when no other open description holds one. Its
    // success shows the reader let go of the archive during unwinding.
    const int fd = ::open(QFile::encodeName(sb.archive()).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

TEST(UnzipSelection, FilterByListOrByNamePattern) {
    ZipBuilder b;
    // This gives four entries, indexes 0 to 3, in this order: main.wf, README, img/a1.png,
    // img/b.png.
    b.AddStored("main.wf", "m").AddStored("README", "r").AddStored("img/a1.png", "p");
    b.AddStored("img/b.png", "q");
    using codec::EntryFilter;
    // ByIndex picks entry i when element i is true and leaves out any entry past the list's end.
    // {true, false} keeps only main.wf, {false, true, false, true} keeps indexes 1 and 3, and an
    // empty list keeps nothing.
    const struct {
        const char* name;
        std::optional<EntryFilter> filter;
        std::vector<QString> files;
    } kCases[] = {
        {"no filter", std::nullopt, {"README", "img/a1.png", "img/b.png", "main.wf"}},
        {"*.* is every name, also without a dot",
         EntryFilter::ByNamePattern("*.*"),
         {"README", "img/a1.png", "img/b.png", "main.wf"}},
        {"case counts", EntryFilter::ByNamePattern("*.WF"), {}},
        {"exact pattern", EntryFilter::ByNamePattern("*.wf"), {"main.wf"}},
        {"digit and list", EntryFilter::ByNamePattern("img/[a-c]#.png"), {"img/a1.png"}},
        {"list of truth values", EntryFilter::ByIndex({true, false}), {"main.wf"}},
        {"truth values past the first two",
         EntryFilter::ByIndex({false, true, false, true}),
         {"README", "img/b.png"}},
        {"empty list", EntryFilter::ByIndex({}), {}},
    };
    // Each case reads the directory afresh into its own sandbox, so trees from earlier cases do
    // not mix in.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Sandbox sb;
        Events ev;
        codec::Unzip zip(&ev);
        ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
        // Without a filter, the one-argument overload extracts every entry.
        EXPECT_TRUE(c.filter ? zip.ExtractTo(sb.target(), *c.filter) : zip.ExtractTo(sb.target()));
        std::vector<QString> files;
        // Tree is a sorted map, so the files come out in QString order, uppercase before
        // lowercase. That is why README leads and main.wf comes last.
        for (const auto& [rel, content] : codectest::Tree(sb.target())) {
            if (content != "<folder>")
                files.push_back(rel);
        }
        EXPECT_EQ(files, c.files);
        EXPECT_TRUE(ev.errors.empty());
    }
}

TEST(UnzipNames, FlaggedNamesAreUtf8AndOthersUseTheOemCodePage) {
    Sandbox sb;
    ZipBuilder b;
    ZipBuilderEntry utf8;
    utf8.name =
        "Gr\xc3\xbc\xc3\x9f"
        "e/\xe8\xa1\xa8.txt";  // Grüße/表.txt
    // Bit 11 of the flags marks the name as UTF-8.
    utf8.flags = 0x0800;
    utf8.data = "u";
    ZipBuilderEntry oem;
    oem.name = "\x81\x94\\caf\x82.txt";  // CP437: üö\café.txt, "\" a separator
    oem.data = "o";
    // The entry comment carries no flag and is decoded with the same code page as the name, giving
    // "£".
    oem.comment = "\x9c";
    b.Add(utf8).Add(oem);
    codec::Unzip zip;
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_EQ(zip.Entry(0).Name, QString::fromUtf8("Grüße/表.txt"));
    // The backslash in the raw name becomes "/" after decoding, so the file lands in a folder
    // named üö.
    EXPECT_EQ(zip.Entry(1).Name, QString::fromUtf8("üö/café.txt"));
    EXPECT_EQ(zip.Entry(1).Comment, QString::fromUtf8("£"));
    ASSERT_TRUE(zip.ExtractTo(sb.target()));
    EXPECT_EQ(codectest::ReadBytes(sb.target() + QString::fromUtf8("/Grüße/表.txt")), "u");
    EXPECT_EQ(codectest::ReadBytes(sb.target() + QString::fromUtf8("/üö/café.txt")), "o");
}

// An Info-ZIP Unicode field: version 1, the CRC-32 of the standard field's bytes, the
// UTF-8 text.
QByteArray UnicodeField(uint16_t id, const QByteArray& standard, const QByteArray& utf8,
                        uint32_t crcDelta = 0) {
    QByteArray field;
    const auto put16 = [&field](uint16_t v) {
        field.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8));
    };
    put16(id);
    // The size counts the version byte, the four CRC bytes and the text. For "x.txt" that is 10,
    // so the whole field is 14 bytes.
    put16(static_cast<uint16_t>(5 + utf8.size()));
    field.append('\x01');
    // A nonzero crcDelta makes the stored CRC disagree with the standard field's bytes. The reader
    // must then ignore the Unicode text.
    const uint32_t crc = codectest::Crc32(standard) + crcDelta;
    // Fields are little-endian, so the low 16 bits of the CRC go first.
    put16(static_cast<uint16_t>(crc & 0xFFFF));
    put16(static_cast<uint16_t>(crc >> 16));
    return field + utf8;
}

// Names and comments without the UTF-8 flag: the Unicode path and comment fields when
// their CRC-32 matches the standard field, UTF-8 from Unix hosts when the bytes are UTF-8,
// else the OEM code page.
TEST(UnzipNames, UnicodeFieldsAndUnixHostsGiveUtf8Names) {
    const QByteArray oemName = "caf\x82.txt";  // CP437: café.txt
    const QByteArray oemComment = "\x9c";      // CP437: £
    // The high byte of madeBy names the host. 20 has host 0, MS-DOS, and 0x0314 has host 3, Unix,
    // which is the case where valid UTF-8 bytes are taken as UTF-8.
    const struct {
        const char* what;
        QByteArray name, extra, comment;
        uint16_t madeBy;
        const char* expectedName;
        const char* expectedComment;
    } kCases[] = {
        {"Unicode path and comment fields", oemName,
         UnicodeField(0x7075, oemName, "Unicodé/名前.txt") +
             UnicodeField(0x6375, oemComment, "€ note"),
         oemComment, 20, "Unicodé/名前.txt", "€ note"},
        {"fields left behind by a rename", oemName,
         UnicodeField(0x7075, oemName, "old.txt", 1) + UnicodeField(0x6375, oemComment, "old", 1),
         oemComment, 20, "café.txt", "£"},
        {"a field cut short",
         oemName,
         UnicodeField(0x7075, oemName, "x.txt").left(8),
         {},
         20,
         "café.txt",
         ""},
        {"UTF-8 from a Unix host",
         "Grüße/图片.txt",
         {},
         "Grüße",
         0x0314,
         "Grüße/图片.txt",
         "Grüße"},
        {"not UTF-8 from a Unix host", oemName, {}, {}, 0x0314, "café.txt", ""},
        {"UTF-8 bytes from an MS-DOS host", "\xc3\xa9.txt", {}, {}, 20, "├⌐.txt", ""},
    };
    // In the cut-short case, left(8) keeps the 4-byte header, the version byte and three of the
    // four CRC bytes. The field is ignored, and the name falls back to CP437. The MS-DOS case
    // decodes valid UTF-8 bytes as CP437 all the same.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Sandbox sb;
        ZipBuilderEntry e;
        e.name = c.name;
        e.extra = c.extra;
        e.comment = c.comment;
        // versionMadeBy sets the host that the name rules above depend on.
        e.versionMadeBy = c.madeBy;
        e.data = "x";
        Events ev;
        codec::Unzip zip(&ev);
        ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(ZipBuilder().Add(e).Build())));
        EXPECT_EQ(zip.Entry(0).Name, QString::fromUtf8(c.expectedName));
        EXPECT_EQ(zip.Entry(0).Comment, QString::fromUtf8(c.expectedComment));
        ASSERT_TRUE(zip.ExtractTo(sb.target()));
        // The expected name also fixes the path on disk, folder included.
        EXPECT_EQ(codectest::ReadBytes(sb.target() + u'/' + QString::fromUtf8(c.expectedName)),
                  "x");
        // On failure, the joined messages are printed with the assertion.
        EXPECT_TRUE(ev.errors.empty()) << ev.messages().join(", ").toStdString();
    }
}

// In CP936 the second byte of a character may be 0x5C, the code of "\": the name is
// decoded first, so that byte never splits it.
TEST(UnzipNames, Cp936SecondBytesAreNotSeparators) {
    // Both Chinese locales shown map to CP936, while German and the C locale map to IBM437.
    EXPECT_STREQ(codec::OemCodePageFor(QLocale(QLocale::Chinese, QLocale::China)), "CP936");
    EXPECT_STREQ(codec::OemCodePageFor(QLocale(QLocale::Chinese, QLocale::Taiwan)), "CP936");
    EXPECT_STREQ(codec::OemCodePageFor(QLocale(QLocale::German, QLocale::Germany)), "IBM437");
    EXPECT_STREQ(codec::OemCodePageFor(QLocale::c()), "IBM437");
    const QByteArray name = "\x81\x5c\\\xb1\xed.txt";  // 乗\表.txt
    // DecodeEntryText first turns the bytes into text with CP936, and only then does
    // EntryNameFromText turn "\" into "/". The 0x5C inside the first character is therefore
    // already part of that character.
    const QString decoded = codec::EntryNameFromText(
        codec::DecodeEntryText(reinterpret_cast<const uint8_t*>(name.constData()),
                               static_cast<size_t>(name.size()), "CP936"));
    EXPECT_EQ(decoded, QString::fromUtf8("乗/表.txt"));
}

TEST(UnzipTimes, LastWriteTimeIsTheEntryDateInLocalTime) {
    Sandbox sb;
    ZipBuilder b;
    ZipBuilderEntry e;
    e.name = "dated.txt";
    e.data = "d";
    e.dosDate = static_cast<uint16_t>((2021 - 1980) << 9 | 6 << 5 | 15);  // 2021-06-15
    e.dosTime = static_cast<uint16_t>(13 << 11 | 45 << 5 | 30 / 2);       // 13:45:30
    // This copy has no data, to show that the time is set on an empty file too.
    ZipBuilderEntry empty = e;
    empty.name = "empty.txt";
    empty.data = "";
    b.Add(e).Add(empty);
    Events ev;
    codec::Unzip zip(&ev);
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_EQ(zip.Entry(0).FileDate.date(), QDate(2021, 6, 15));
    EXPECT_EQ(zip.Entry(0).FileDate.time(), QTime(13, 45, 30));
    // Taken before extracting, so each file's access time must be no earlier than this.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(zip.ExtractTo(sb.target()));
    // Converted with the offset from UTC in force now.
    const qint64 expected =
        QDateTime(QDate(2021, 6, 15), QTime(13, 45, 30), Qt::UTC).toSecsSinceEpoch() -
        QDateTime::currentDateTime().offsetFromUtc();
    // Both files get the same modification time, whether or not they hold bytes.
    for (const char* file : {"/dated.txt", "/empty.txt"}) {
        SCOPED_TRACE(file);
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(sb.target() + file).constData(), &st), 0);
        EXPECT_EQ(st.st_mtim.tv_sec, expected);
        EXPECT_GE(st.st_atim.tv_sec, before);
    }
    // The empty entry still makes a file, with no bytes.
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/empty.txt"), QByteArray());
    EXPECT_TRUE(ev.errors.empty());
    EXPECT_TRUE(ev.progress.empty());
}

TEST(UnzipTimes, DosFieldsBecomeLocalDates) {
    // The fields follow the DOS layout. 0x0021 has day 1, month 1 and year 0, so 1980-01-01.
    // 0xFF9F has year 127, month 12 and day 31. Time 0xBF7D has hour 23, minute 59 and 29
    // two-second units, so 58 seconds.
    const struct {
        uint16_t date, time;
        QDate expectedDate;
        QTime expectedTime;
    } kCases[] = {
        {0, 0, QDate(1899, 12, 30), QTime(0, 0)},  // the zero date
        {0x0021, 0, QDate(1980, 1, 1), QTime(0, 0)},
        {0xFF9F, 0xBF7D, QDate(2107, 12, 31), QTime(23, 59, 58)},
        {0x0000, 0x0001, QDate(1979, 11, 30), QTime(0, 0, 2)},  // month 0, day 0 roll back
    };
    for (const auto& c : kCases) {
        // Each case checks the date and the time apart, printing the raw field on failure.
        const QDateTime d = codec::DosDateTimeToDate(c.date, c.time);
        EXPECT_EQ(d.date(), c.expectedDate) << c.date;
        EXPECT_EQ(d.time(), c.expectedTime) << c.time;
    }
    // DateToFileTime reads the wall time as if it were UTC and subtracts the current offset from
    // UTC, and does so for the zero date as well.
    const QDateTime zero = codec::DosDateTimeToDate(0, 0);
    EXPECT_EQ(codec::DateToFileTime(zero).tv_sec,
              zero.toSecsSinceEpoch() - QDateTime::currentDateTime().offsetFromUtc());
}

// Another holder of the archive's lock keeps it from being opened.
TEST(UnzipLocking, LockedArchiveCannotBeOpened) {
    Sandbox sb;
    const QString path = sb.WriteArchive(ZipBuilder().AddStored("x", "x").Build());
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // A blocking exclusive lock on a second descriptor holds the archive while the reader tries
    // it.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    codec::Unzip zip;
    // While that lock is held, reading the directory fails with the mapping message.
    EXPECT_FALSE(zip.ReadDirectory(path));
    EXPECT_EQ(zip.LastError().Message(), "Error mapping file " + path);
    ::close(fd);
    // Closing the descriptor drops its lock, and the same object can then read the directory.
    EXPECT_TRUE(zip.ReadDirectory(path));
}

}  // namespace
