// Archives written by an attacker: nothing may land outside the target folder, no link
// is written through, sizes that lie are refused, and broken archives end with an error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include "codec/unzip.h"
#include "tests/codec/unzip_fixture.h"
#include "tests/codec/zip_builder.h"

namespace {

using codectest::Events;
using codectest::Sandbox;
using codectest::ZipBuilder;
using codectest::ZipBuilderEntry;

// Names that would leave the target folder, or that no file name should hold. Each is
// refused with its message; the good entry after it is still written.
TEST(UnzipHostile, TraversalNamesOfEveryKindAreRefused) {
    Sandbox sb;
    const QByteArray absolute = QFile::encodeName(sb.sentinel()) + "/abs.txt";
    const struct {
        QByteArray name;
        bool folder;
    } kNames[] = {
        {"../evil.txt", false},
        {"../../evil.txt", false},
        {"a/../../evil.txt", false},
        {"a/b/../../../evil.txt", false},
        {"..", false},
        {"a/..", false},
        {"..\\evil.txt", false},
        {"a\\..\\..\\evil.txt", false},
        {"/evil.txt", false},
        {"\\evil.txt", false},
        {absolute, false},
        {"C:evil.txt", false},
        {"C:/evil.txt", false},
        {"C:\\evil.txt", false},
        {QByteArray("nul\0/../../evil.txt", 19), false},
        {"control\x01.txt", false},
        {"tab\t.txt", false},
        {"../evil/", true},
        {"a/../../evil/", true},
        {"/evil/", true},
    };
    ZipBuilder b;
    for (const auto& n : kNames) {
        ZipBuilderEntry e;
        e.name = n.name;
        e.data = n.folder ? "" : "evil";
        b.Add(e);
    }
    b.AddStored("good.txt", "good");
    const auto before = sb.Outside();
    Events ev;
    codec::Unzip zip(&ev);
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_TRUE(zip.ExtractTo(sb.target()));
    EXPECT_EQ(sb.Outside(), before);
    const std::map<QString, QByteArray> expected = {{"good.txt", "good"}};
    EXPECT_EQ(codectest::Tree(sb.target()), expected);
    ASSERT_EQ(ev.errors.size(), std::size(kNames));
    for (size_t i = 0; i < std::size(kNames); ++i) {
        EXPECT_EQ(ev.errors[i].first, static_cast<int32_t>(i));
        EXPECT_EQ(ev.errors[i].second,
                  kNames[i].folder ? "Error creating folder" : "Error creating output folder")
            << kNames[i].name.toStdString();
    }
}

TEST(UnzipHostile, PublicZipSlipSamplesWriteOnlyTheirGoodEntry) {
    for (const char* sample : {"zip-slip.zip", "zip-slip-win.zip"}) {
        SCOPED_TRACE(sample);
        Sandbox sb;
        const QString from = QStringLiteral(TARNEVIK_ZIP_SLIP_DIR "/") + sample;
        ASSERT_TRUE(QFileInfo::exists(from));
        sb.WriteArchive(codectest::ReadBytes(from));
        const auto before = sb.Outside();
        Events ev;
        codec::Unzip zip(&ev);
        ASSERT_TRUE(zip.ReadDirectory(sb.archive()));
        EXPECT_TRUE(zip.ExtractTo(sb.target()));
        EXPECT_EQ(sb.Outside(), before);
        const auto tree = codectest::Tree(sb.target());
        ASSERT_EQ(tree.size(), 1u);
        EXPECT_EQ(tree.begin()->first, "good.txt");
        EXPECT_EQ(ev.messages(), QStringList{"Error creating output folder"});
    }
}

// A link planted where an entry goes is replaced by a regular file; the file it pointed
// to stays as it was. So is a hard link to a file outside. A link planted where a folder
// goes is not followed: the entries below it fail.
TEST(UnzipHostile, PlantedLinksAreNeverWrittenThrough) {
    Sandbox sb;
    const QString outsideFile = sb.sentinel() + "/outside.txt";
    const QString outsideHard = sb.sentinel() + "/outside-hard.txt";
    const QString outsideDir = sb.sentinel() + "/outside-dir";
    codectest::WriteBytes(outsideFile, "precious");
    codectest::WriteBytes(outsideHard, "precious too");
    QDir().mkpath(outsideDir);
    ASSERT_TRUE(QFile::link(outsideFile, sb.target() + "/link.txt"));
    ASSERT_TRUE(QFile::link("../outside.txt", sb.target() + "/relative-link.txt"));
    ASSERT_TRUE(QFile::link(sb.root() + "/nowhere.txt", sb.target() + "/dangling.txt"));
    ASSERT_EQ(::link(QFile::encodeName(outsideHard).constData(),
                     QFile::encodeName(sb.target() + "/hard.txt").constData()),
              0);
    ASSERT_TRUE(QFile::link(outsideDir, sb.target() + "/dir"));
    QDir().mkpath(sb.target() + "/real");
    ASSERT_TRUE(QFile::link(outsideDir, sb.target() + "/real/sub"));

    ZipBuilder b;
    b.AddStored("link.txt", "new 1")
        .AddStored("relative-link.txt", "new 2")
        .AddStored("dangling.txt", "new 3")
        .AddDeflated("hard.txt", "new 4")
        .AddStored("dir/inside.txt", "no")
        .AddStored("dir/", "")
        .AddStored("real/sub/inside.txt", "no");
    const auto before = sb.Outside();
    Events ev;
    codec::Unzip zip(&ev);
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_TRUE(zip.ExtractTo(sb.target()));

    EXPECT_EQ(sb.Outside(), before);
    EXPECT_EQ(codectest::ReadBytes(outsideFile), "precious");
    EXPECT_EQ(codectest::ReadBytes(outsideHard), "precious too");
    EXPECT_TRUE(QDir(outsideDir).isEmpty());
    const char* kReplaced[][2] = {{"link.txt", "new 1"},
                                  {"relative-link.txt", "new 2"},
                                  {"dangling.txt", "new 3"},
                                  {"hard.txt", "new 4"}};
    for (const auto& [name, content] : kReplaced) {
        const QFileInfo info(sb.target() + "/" + name);
        EXPECT_FALSE(info.isSymLink()) << name;
        EXPECT_EQ(codectest::ReadBytes(info.filePath()), content);
    }
    EXPECT_EQ(ev.messages(), (QStringList{"Error creating output folder", "Error creating folder",
                                          "Error creating output folder"}));
}

// Entries that Info-ZIP stored as symbolic links (zip -y) come out as regular files
// holding the link's text: extraction never makes a link.
TEST(UnzipHostile, LinkEntriesBecomeRegularFiles) {
    if (QStandardPaths::findExecutable("zip").isEmpty())
        GTEST_SKIP() << "zip missing";
    Sandbox sb;
    const QString source = sb.root() + "/source";
    QDir().mkpath(source);
    ASSERT_TRUE(QFile::link("../../outside.txt", source + "/up.txt"));
    ASSERT_TRUE(QFile::link("/etc", source + "/etc"));
    ASSERT_EQ(codectest::RunTool("zip", {"-q", "-y", "-r", sb.archive(), "."}, source), 0);
    QDir(source).removeRecursively();
    const auto before = sb.Outside();
    codec::Unzip zip;
    ASSERT_TRUE(zip.ReadDirectory(sb.archive()));
    EXPECT_TRUE(zip.ExtractTo(sb.target()));
    EXPECT_EQ(sb.Outside(), before);
    const std::map<QString, QByteArray> expected = {{"etc", "/etc"},
                                                    {"up.txt", "../../outside.txt"}};
    EXPECT_EQ(codectest::Tree(sb.target()), expected);
}

// Sizes the reader cannot take (2 GiB and more) are refused before anything is made.
TEST(UnzipHostile, HugeDeclaredSizesAreRefusedBeforeAnythingIsMade) {
    Sandbox sb;
    ZipBuilder b;
    for (uint32_t size : {0x80000000u, 0xFFFFFFFFu}) {
        ZipBuilderEntry e;
        e.name = "big/" + QByteArray::number(size) + ".bin";
        e.method = 8;
        e.data = QByteArray::fromHex("0300");
        e.uncompressedSize = size;
        b.Add(e);
    }
    ZipBuilderEntry lying;
    lying.name = "lying/compressed.bin";
    lying.data = "x";
    lying.centralCompressedSize = 0x80000000u;
    lying.uncompressedSize = 1;
    b.Add(lying);
    b.AddStored("fine.txt", "fine");
    Events ev;
    codec::Unzip zip(&ev);
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_TRUE(zip.ExtractTo(sb.target()));
    const std::map<QString, QByteArray> expected = {{"fine.txt", "fine"}};
    EXPECT_EQ(codectest::Tree(sb.target()), expected);
    EXPECT_EQ(ev.messages(),
              (QStringList{"Error mapping file " + sb.target() + "/big/2147483648.bin",
                           "Error mapping file " + sb.target() + "/big/4294967295.bin",
                           "Error mapping file " + sb.archive()}));
}

// A local header past the archive's end stops the extraction (false, later entries not handled);
// data past the end fails its own entry only.
TEST(UnzipHostile, EntriesPastTheEnd) {
    Sandbox sb;
    ZipBuilder b;
    ZipBuilderEntry dataPast;
    dataPast.name = "data-past.bin";
    dataPast.data = "abc";
    dataPast.centralCompressedSize = 100000;
    dataPast.uncompressedSize = 100000;
    ZipBuilderEntry headerPast;
    headerPast.name = "header-past.bin";
    headerPast.skipLocal = true;
    headerPast.localHeaderOffset = 0xFFFFFFF0u;
    b.AddStored("first.txt", "1").Add(dataPast).AddStored("second.txt", "2").Add(headerPast);
    b.AddStored("never.txt", "3");
    Events ev;
    codec::Unzip zip(&ev);
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_FALSE(zip.ExtractTo(sb.target()));
    const std::map<QString, QByteArray> expected = {{"first.txt", "1"}, {"second.txt", "2"}};
    EXPECT_EQ(codectest::Tree(sb.target()), expected);
    const QString mapping = "Error mapping file " + sb.archive();
    EXPECT_EQ(ev.errors, (std::vector<std::pair<int32_t, QString>>{{1, mapping}, {3, mapping}}));
}

// A deflate stream cut in half: the decoder reads zero bits past the cut and fails; the
// file keeps its full length with the bytes decoded before the cut, and the next entry
// follows.
TEST(UnzipHostile, TruncatedStreamFailsItsEntryOnly) {
    Sandbox sb;
    QByteArray text;
    for (int i = 0; i < 4000; ++i)
        text += "line " + QByteArray::number(i * 7919 % 10007) + " of the guide\n";
    const QByteArray stream = codectest::RawDeflate(text);
    ZipBuilder b;
    ZipBuilderEntry cut;
    cut.name = "cut.txt";
    cut.method = 8;
    cut.data = stream.left(stream.size() / 2);
    cut.uncompressedSize = static_cast<uint32_t>(text.size());
    b.Add(cut).AddStored("next.txt", "next");
    const auto before = sb.Outside();
    Events ev;
    codec::Unzip zip(&ev);
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_TRUE(zip.ExtractTo(sb.target()));
    EXPECT_EQ(sb.Outside(), before);
    ASSERT_EQ(ev.errors.size(), 1u);
    EXPECT_EQ(ev.errors[0].first, 0);
    const QByteArray written = codectest::ReadBytes(sb.target() + "/cut.txt");
    ASSERT_EQ(written.size(), text.size());
    EXPECT_EQ(written.left(text.size() / 4), text.left(text.size() / 4));
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/next.txt"), "next");
}

ZipBuilderEntry Deflated(const QByteArray& name, const QByteArray& data) {
    ZipBuilderEntry e;
    e.name = name;
    e.method = 8;
    e.data = codectest::RawDeflate(data);
    e.uncompressedSize = static_cast<uint32_t>(data.size());
    e.crc = codectest::Crc32(data);
    return e;
}

// Archives whose entries share their data (a zip bomb: the same compressed bytes written
// again and again) are refused whole: the extraction gives false and writes nothing at all.
TEST(UnzipHostile, OverlappingEntriesRefuseTheWholeArchive) {
    const ZipBuilderEntry zeros = Deflated("0.bin", QByteArray(10 << 20, '\0'));
    const ZipBuilderEntry first = Deflated("first.txt", QByteArray(3000, 'x'));
    struct Case {
        const char* what;
        ZipBuilder archive;
        int32_t index;  // the entry named in the error
    };
    std::vector<Case> cases;
    {
        ZipBuilder b;
        b.AddStored("before.txt", "b").Add(first).AddSharing(1, 1);
        cases.push_back({"two central headers on one local record", b, 2});
    }
    {
        ZipBuilder b;
        ZipBuilderEntry into = first;
        into.centralCompressedSize = static_cast<uint32_t>(first.data.size()) + 10;
        b.Add(into).AddStored("next.txt", "next");
        cases.push_back({"data that runs into the next entry's record", b, 1});
    }
    {
        // 100 central headers on one local record of 10 MB of zeros: some 10 KB of archive
        // that would write 1 GB.
        ZipBuilder b;
        b.Add(zeros).AddSharing(0, 99);
        cases.push_back({"a hundred entries on one record", b, 1});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox sb;
        const auto before = sb.Outside();
        Events ev;
        codec::Unzip zip(&ev);
        ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(c.archive.Build())));
        EXPECT_FALSE(zip.ExtractTo(sb.target()));
        EXPECT_EQ(ev.errors,
                  (std::vector<std::pair<int32_t, QString>>{{c.index, "Overlapping entries"}}));
        EXPECT_TRUE(codectest::Tree(sb.target()).empty());
        EXPECT_EQ(sb.Outside(), before);
    }
}

// Data that runs on into the central directory overlaps no entry: that entry decodes what
// it finds, and its CRC-32 finds it out.
TEST(UnzipHostile, DataRunningIntoTheDirectoryFailsItsEntryOnly) {
    Sandbox sb;
    ZipBuilder b;
    b.AddDeflated("one.txt", QByteArray(3000, 'x'));
    ZipBuilderEntry into;
    into.name = "into-directory.bin";
    into.data = "tail";
    into.centralCompressedSize = 60;  // runs on into the central directory
    into.uncompressedSize = 60;
    b.Add(into);
    Events ev;
    codec::Unzip zip(&ev);
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_TRUE(zip.ExtractTo(sb.target()));
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/one.txt"), QByteArray(3000, 'x'));
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/into-directory.bin").left(4), "tail");
    EXPECT_EQ(
        ev.errors,
        (std::vector<std::pair<int32_t, QString>>{{1, "CRC error in file into-directory.bin"}}));
}

// The disk space the files below `root` take (their blocks, not their lengths).
qint64 DiskUse(const QString& root) {
    qint64 bytes = 0;
    for (const auto& [rel, content] : codectest::Tree(root)) {
        struct stat st;
        if (::lstat(QFile::encodeName(root + "/" + rel).constData(), &st) == 0 &&
            S_ISREG(st.st_mode)) {
            bytes += static_cast<qint64>(st.st_blocks) * 512;
        }
    }
    return bytes;
}

// An entry that claims more than its data can produce (stored: its own size; deflate:
// 1032 bytes per byte) is refused before its file is made: no space is taken for it. One
// whose stream ends short within that bound fails too, having taken at most the bound.
// The disk use below the target is measured at every event, where the old reader held
// the whole claim.
TEST(UnzipHostile, ClaimedSizesTakeNoMoreSpaceThanTheDataCanFill) {
    const QByteArray emptyStream = QByteArray::fromHex("0300");  // a final fixed block, empty
    ZipBuilder b;
    for (int i = 0; i < 4; ++i) {
        ZipBuilderEntry claim;
        claim.name = "claim" + QByteArray::number(i) + ".bin";
        claim.method = 8;
        claim.data = emptyStream;
        claim.uncompressedSize = 2000000000;
        b.Add(claim);
    }
    ZipBuilderEntry stored;
    stored.name = "stored.bin";
    stored.data = "abc";
    stored.uncompressedSize = 6;
    stored.crc = codectest::Crc32(QByteArray("abc\0\0\0", 6));  // what zeros would give
    ZipBuilderEntry padded;  // 1000 bytes of data, of which the stream takes two
    padded.name = "padded.bin";
    padded.method = 8;
    padded.data = emptyStream + QByteArray(998, 'p');
    padded.uncompressedSize = 1000000;
    padded.crc = codectest::Crc32(QByteArray(1000000, '\0'));
    b.Add(stored).Add(padded).AddDeflated("fine.txt", "fine");
    Sandbox sb;
    // Measures the space the target takes at every event.
    struct PeakUse : Events {
        explicit PeakUse(const QString& folder) : folder(folder) {}
        void OnError(int32_t index, const codec::UnzipFailure& failure) override {
            Events::OnError(index, failure);
            peak = std::max(peak, DiskUse(folder));
        }
        void OnProgress(int32_t, int32_t, int32_t) override {
            peak = std::max(peak, DiskUse(folder));
        }
        QString folder;
        qint64 peak = 0;
    } ev(sb.target());
    codec::Unzip zip(&ev);
    ASSERT_TRUE(zip.ReadDirectory(sb.WriteArchive(b.Build())));
    EXPECT_TRUE(zip.ExtractTo(sb.target()));
    const QString depleted = "InStream depleated";
    EXPECT_EQ(ev.errors, (std::vector<std::pair<int32_t, QString>>{{0, depleted},
                                                                   {1, depleted},
                                                                   {2, depleted},
                                                                   {3, depleted},
                                                                   {4, depleted},
                                                                   {5, depleted}}));
    EXPECT_LE(ev.peak, 1032 * 1000 + 65536);
    const auto tree = codectest::Tree(sb.target());
    EXPECT_EQ(tree.count("fine.txt"), 1u);
    EXPECT_EQ(tree.count("padded.bin"), 1u);  // decoded, then found short
    EXPECT_EQ(tree.size(), 2u);
}

// Every prefix of a real archive, and the archive with bytes overwritten: reading and extracting
// end (true or false) without leaving the target.
TEST(UnzipHostile, TruncatedAndDamagedArchivesEndWithAnError) {
    Sandbox sb;
    ZipBuilder b;
    b.AddStored("docs/", "").AddDeflated("docs/a.txt", QByteArray(2000, 'a') + "tail");
    b.AddStored("b.txt", "bee").AddDeflated("c.txt", "see see see see see see");
    b.comment = "with a comment, so that short prefixes are walked";
    const QByteArray whole = b.Build();
    const auto before = sb.Outside();
    // Damaged sizes may ask for up to 2 GiB: keep them from taking the disk.
    codectest::FileSizeLimit limit(1 << 20);
    int failedReads = 0;
    for (qsizetype n = 0; n < whole.size(); ++n) {
        codec::Unzip zip;
        sb.WriteArchive(whole.left(n));
        if (!zip.ReadDirectory(sb.archive()))
            ++failedReads;
        zip.ExtractTo(sb.target());
    }
    EXPECT_GT(failedReads, whole.size() / 2);
    uint32_t seed = 1;
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = whole;
        for (int i = 0; i < 4; ++i) {
            seed = seed * 1103515245 + 12345;
            damaged[(seed >> 8) % damaged.size()] = static_cast<char>(seed >> 24);
        }
        codec::Unzip zip;
        zip.ReadDirectory(sb.WriteArchive(damaged));
        zip.ExtractTo(sb.target());
    }
    EXPECT_EQ(sb.Outside(), before);
}

// A full disk (here: the file size limit) is an error for the entry being written, before
// anything is written through its mapping; the entries after it go on.
TEST(UnzipHostile, NoRoomForAnEntryIsAnErrorNotACrash) {
    Sandbox sb;
    ZipBuilder b;
    b.AddDeflated("big.bin", QByteArray(4 << 20, '\0')).AddStored("small.txt", "small");
    sb.WriteArchive(b.Build());
    Events ev;
    codec::Unzip zip(&ev);
    {
        codectest::FileSizeLimit limit(1 << 20);
        EXPECT_TRUE(zip.ReadDirectory(sb.archive()));
        EXPECT_TRUE(zip.ExtractTo(sb.target()));
    }
    EXPECT_EQ(ev.messages(), QStringList{"Error mapping file " + sb.target() + "/big.bin"});
    EXPECT_EQ(codectest::ReadBytes(sb.target() + "/small.txt"), "small");
    EXPECT_EQ(QFileInfo(sb.target() + "/big.bin").size(), 0);
}

}  // namespace
