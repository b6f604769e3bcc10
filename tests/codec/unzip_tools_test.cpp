// Archives written by Info-ZIP zip and by 7z, extracted by us and by Info-ZIP unzip:
// the same folders and the same bytes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <random>

#include "codec/unzip.h"
#include "tests/codec/unzip_fixture.h"
#include "tests/codec/zip_builder.h"
#include "tests/codec/zlib_reference.h"

namespace {

using codectest::Events;
using codectest::Sandbox;

QByteArray ToQt(const codectest::Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// Fresh 1 KiB pieces mixed with copies of pieces from 30 to 60 KB back: only a 64 KiB
// window finds those repeats.
QByteArray FarRepeats(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    QByteArray out;
    while (static_cast<size_t>(out.size()) < size) {
        if (out.size() > 61440 && rng() % 2 == 0) {
            const qsizetype back = 30000 + static_cast<qsizetype>(rng() % 30000);
            out += out.mid(out.size() - back, 1024);
        } else {
            out += ToQt(codectest::MakeRandom(1024, rng()));
        }
    }
    return out;
}

// A package with text, binaries, nested and empty folders and an empty file.
void MakeSourceTree(const QString& root) {
    codectest::WriteBytes(root + "/main.wf", ToQt(codectest::MakeText(3000, 1)));
    codectest::WriteBytes(root + "/docs/guide.txt", ToQt(codectest::MakeText(300000, 2)));
    codectest::WriteBytes(root + "/docs/empty.txt", {});
    codectest::WriteBytes(root + "/img/deep/er/logo.bin", ToQt(codectest::MakeRandom(40000, 3)));
    codectest::WriteBytes(root + "/bin/tool", ToQt(codectest::ReadSelfExecutable(500000)));
    codectest::WriteBytes(root + "/far.bin", FarRepeats(400000, 4));
    codectest::WriteBytes(root + "/zeros.bin", QByteArray(200000, '\0'));
    QDir().mkpath(root + "/empty-folder");
}

class UnzipTools : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"zip", "unzip", "7z"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " missing";
        }
        MakeSourceTree(source());
    }
    QString source() const { return sb_.root() + "/source"; }

    // Ours and unzip's extraction of `archive`; both must equal the source tree.
    void ExpectSameAsUnzip(const QString& archive, int method) {
        Events ev;
        codec::Unzip zip(&ev);
        ASSERT_TRUE(zip.ReadDirectory(archive)) << zip.LastError().Message().toStdString();
        bool sawMethod = false;
        for (int32_t i = 0; i < zip.EntryCount(); ++i) {
            if (zip.Entry(i).Method == method)
                sawMethod = true;
        }
        EXPECT_TRUE(sawMethod) << "no entry with method " << method;
        const QString ours = sb_.root() + "/ours";
        const QString theirs = sb_.root() + "/theirs";
        QDir(ours).removeRecursively();
        QDir(theirs).removeRecursively();
        ASSERT_TRUE(zip.ExtractTo(ours));
        EXPECT_TRUE(ev.errors.empty()) << ev.messages().join(", ").toStdString();
        ASSERT_EQ(codectest::RunTool("unzip", {"-o", "-q", archive, "-d", theirs}), 0);
        const auto ourTree = codectest::Tree(ours);
        EXPECT_TRUE(ourTree == codectest::Tree(theirs));
        EXPECT_TRUE(ourTree == codectest::Tree(source()));
    }

    Sandbox sb_;
};

// unzip with a UTF-8 locale, whatever the test's environment: its names are then UTF-8.
int RunUnzip(const QStringList& args) {
    return codectest::RunTool("env", QStringList{"LC_ALL=C.UTF-8", "unzip"} + args);
}

QString Names(const std::map<QString, QByteArray>& tree) {
    QStringList names;
    for (const auto& [name, bytes] : tree)
        names << name;
    return names.join(", ");
}

// Where an entry's data begins, from its local header.
qsizetype DataOffset(const QByteArray& archive, const codec::ZipEntry& e) {
    const auto at = static_cast<qsizetype>(e.LocalHeaderOffset);
    const auto u16 = [&archive](qsizetype i) {
        return static_cast<uint8_t>(archive[i]) | static_cast<uint8_t>(archive[i + 1]) << 8;
    };
    return at + 30 + u16(at + 26) + u16(at + 28);
}

TEST_F(UnzipTools, InfoZipStored) {
    const QString a = sb_.root() + "/stored.zip";
    ASSERT_EQ(codectest::RunTool("zip", {"-q", "-r", "-0", a, "."}, source()), 0);
    ExpectSameAsUnzip(a, 0);
}

TEST_F(UnzipTools, InfoZipBest) {
    const QString a = sb_.root() + "/best.zip";
    ASSERT_EQ(codectest::RunTool("zip", {"-q", "-r", "-9", a, "."}, source()), 0);
    ExpectSameAsUnzip(a, 8);
}

// The archive comment moves the end record away from the last 22 bytes: the local
// headers are walked.
TEST_F(UnzipTools, InfoZipWithComment) {
    const QString a = sb_.root() + "/comment.zip";
    ASSERT_EQ(codectest::RunTool("zip", {"-q", "-r", "-z", a, "."}, source(), nullptr,
                                 "A package comment\n.\n"),
              0);
    ExpectSameAsUnzip(a, 8);
    codec::Unzip zip;
    ASSERT_TRUE(zip.ReadDirectory(a));
    EXPECT_EQ(zip.Comment(), "A package comment");
}

// Written to a pipe, zip cannot go back to fill in sizes: local headers say 0 and a data
// descriptor follows each entry's data.
TEST_F(UnzipTools, InfoZipStreamedWithDataDescriptors) {
    QByteArray streamed;
    ASSERT_EQ(codectest::RunTool("zip", {"-q", "-r", "-", "."}, source(), &streamed), 0);
    const QString a = sb_.root() + "/streamed.zip";
    codectest::WriteBytes(a, streamed);
    ASSERT_GE(streamed.indexOf(QByteArray("PK\x07\x08", 4)), 0);
    ExpectSameAsUnzip(a, 8);
}

TEST_F(UnzipTools, SevenZipDeflate) {
    const QString a = sb_.root() + "/deflate.zip";
    ASSERT_EQ(codectest::RunTool("7z", {"a", "-tzip", "-mm=Deflate", "-mx=9", a, "."}, source()),
              0);
    ExpectSameAsUnzip(a, 8);
}

TEST_F(UnzipTools, SevenZipDeflate64) {
    const QString a = sb_.root() + "/deflate64.zip";
    ASSERT_EQ(codectest::RunTool("7z", {"a", "-tzip", "-mm=Deflate64", "-mx=9", a, "."}, source()),
              0);
    ExpectSameAsUnzip(a, 9);
}

// The 6-byte Deflate64 stream of a literal and a match of 65,538 bytes (code 285 with 16
// extra bits): unzip and 7z accept it as 65,539 bytes, and so do we.
TEST_F(UnzipTools, LongestDeflate64MatchAgreesWithBothTools) {
    const QByteArray expected(65539, 'a');
    codectest::ZipBuilder b;
    codectest::ZipBuilderEntry e;
    e.name = "aaa.txt";
    e.method = 9;
    e.data = QByteArray::fromHex("4B1CFDFF0700");
    e.uncompressedSize = 65539;
    e.crc = codectest::Crc32(expected);
    b.Add(e);
    const QString a = sb_.root() + "/longest.zip";
    codectest::WriteBytes(a, b.Build());
    EXPECT_EQ(codectest::RunTool("unzip", {"-t", "-q", a}), 0);
    EXPECT_EQ(codectest::RunTool("7z", {"t", a}), 0);
    codec::Unzip zip;
    ASSERT_TRUE(zip.ReadDirectory(a));
    ASSERT_TRUE(zip.ExtractTo(sb_.root() + "/ours"));
    EXPECT_EQ(zip.LastError().Message(), QString());
    EXPECT_TRUE(codectest::ReadBytes(sb_.root() + "/ours/aaa.txt") == expected);
}

// 7z marks non-ASCII names as UTF-8: both readers write the same names.
TEST_F(UnzipTools, Utf8NamesFrom7z) {
    const QString names = sb_.root() + "/names";
    codectest::WriteBytes(names + QString::fromUtf8("/Grüße/表.txt"), "x");
    codectest::WriteBytes(names + "/plain.txt", "y");
    const QString a = sb_.root() + "/names.zip";
    ASSERT_EQ(codectest::RunTool("7z", {"a", "-tzip", "-mcu=on", a, "."}, names), 0);
    codec::Unzip zip;
    ASSERT_TRUE(zip.ReadDirectory(a));
    ASSERT_TRUE(zip.ExtractTo(sb_.root() + "/ours"));
    ASSERT_EQ(codectest::RunTool("unzip", {"-o", "-q", a, "-d", sb_.root() + "/theirs"}), 0);
    EXPECT_TRUE(codectest::Tree(sb_.root() + "/ours") == codectest::Tree(sb_.root() + "/theirs"));
    EXPECT_EQ(codectest::ReadBytes(sb_.root() + QString::fromUtf8("/ours/Grüße/表.txt")), "x");
}

// The Zip64 end records and extra fields that `zip -fz` writes are read.
TEST_F(UnzipTools, InfoZipZip64Records) {
    const QString a = sb_.root() + "/zip64.zip";
    ASSERT_EQ(codectest::RunTool("zip", {"-q", "-r", "-fz", a, "."}, source()), 0);
    const QByteArray whole = codectest::ReadBytes(a);
    const qsizetype record = whole.lastIndexOf(QByteArray("PK\x06\x06", 4));
    ASSERT_GE(record, 0);
    ExpectSameAsUnzip(a, 8);
    // A locator that points at anything but a Zip64 end record is a damaged archive.
    QByteArray damaged = whole;
    damaged[record + 3] = 0x07;
    codec::Unzip zip;
    EXPECT_FALSE(zip.ReadDirectory(sb_.WriteArchive(damaged)));
    EXPECT_EQ(zip.LastError().Message(), "Invalid Zip64 end record");
}

// Streamed to a pipe, with an archive comment: the end record is found behind the comment.
TEST_F(UnzipTools, InfoZipStreamedWithComment) {
    QByteArray streamed;
    ASSERT_EQ(codectest::RunTool("zip", {"-q", "-r", "-z", "-", "."}, source(), &streamed,
                                 "A streamed comment\n.\n"),
              0);
    const QString a = sb_.root() + "/streamed-comment.zip";
    codectest::WriteBytes(a, streamed);
    ExpectSameAsUnzip(a, 8);
    codec::Unzip zip;
    ASSERT_TRUE(zip.ReadDirectory(a));
    EXPECT_EQ(zip.Comment(), "A streamed comment");
}

// Info-ZIP zip on Linux writes names as they are on disk: with the UTF-8 flag when the
// locale en_US.UTF-8 exists (given here through LOCPATH), without it (and with the host
// Unix) when it does not. Either way, Latin and CJK names in folders come out as unzip
// writes them.
TEST_F(UnzipTools, NonAsciiNamesFromZipAreTheNamesUnzipWrites) {
    const QString names = sb_.root() + "/names";
    codectest::WriteBytes(names + QString::fromUtf8("/café.wf"), "1");
    codectest::WriteBytes(names + QString::fromUtf8("/图片/说明.txt"), "2");
    codectest::WriteBytes(names + QString::fromUtf8("/Grüße/日本語/テスト.txt"), "3");
    codectest::WriteBytes(names + "/plain.txt", "4");
    QStringList environments = {"LOCPATH=" + sb_.root() + "/no-locales"};
    if (QFileInfo::exists("/usr/lib/locale/C.utf8/LC_CTYPE")) {
        const QString locales = sb_.root() + "/locales";
        QDir().mkpath(locales);
        ASSERT_EQ(
            codectest::RunTool("cp", {"-r", "/usr/lib/locale/C.utf8", locales + "/en_US.UTF-8"}),
            0);
        environments << "LOCPATH=" + locales;
    }
    bool sawFlag = false;
    bool sawUnflagged = false;
    for (const QString& environment : environments) {
        SCOPED_TRACE(environment.toStdString());
        const QString a = sb_.root() + "/names.zip";
        QFile::remove(a);
        ASSERT_EQ(codectest::RunTool("env", {environment, "zip", "-q", "-r", a, "."}, names), 0);
        Events ev;
        codec::Unzip zip(&ev);
        ASSERT_TRUE(zip.ReadDirectory(a));
        for (int32_t i = 0; i < zip.EntryCount(); ++i) {
            if (!zip.Entry(i).Name.contains(u"plain"))
                (zip.Entry(i).Flags & 0x0800 ? sawFlag : sawUnflagged) = true;
        }
        const QString ours = sb_.root() + "/ours";
        const QString theirs = sb_.root() + "/theirs";
        QDir(ours).removeRecursively();
        QDir(theirs).removeRecursively();
        ASSERT_TRUE(zip.ExtractTo(ours));
        EXPECT_TRUE(ev.errors.empty()) << ev.messages().join(", ").toStdString();
        ASSERT_EQ(RunUnzip({"-o", "-q", a, "-d", theirs}), 0);
        const auto ourTree = codectest::Tree(ours);
        EXPECT_TRUE(ourTree == codectest::Tree(theirs)) << Names(ourTree).toStdString();
        EXPECT_TRUE(ourTree == codectest::Tree(names));
    }
    EXPECT_TRUE(sawUnflagged);
    EXPECT_EQ(sawFlag, environments.size() > 1);
}

// One flipped bit in an entry's data: a stored entry always fails its CRC-32, named in
// the message; in a deflated entry we find every flip that unzip's test finds (by the
// decoder's message or the CRC-32), and raise nothing where it finds nothing.
TEST_F(UnzipTools, FlippedBitsAreFoundWhereUnzipFindsThem) {
    const QString flip = sb_.root() + "/flip";
    codectest::WriteBytes(flip + "/docs/guide.txt", ToQt(codectest::MakeText(20000, 5)));
    codectest::WriteBytes(flip + "/img/logo.bin", ToQt(codectest::MakeRandom(3000, 6)));
    const QString a = sb_.root() + "/flip.zip";
    ASSERT_EQ(codectest::RunTool("zip", {"-q", "-r", "-n", ".bin", a, "."}, flip), 0);
    const QByteArray whole = codectest::ReadBytes(a);
    codec::Unzip directory;
    ASSERT_TRUE(directory.ReadDirectory(a));
    int crcMessages = 0;
    int found = 0;
    for (int32_t i = 0; i < directory.EntryCount(); ++i) {
        const codec::ZipEntry e = directory.Entry(i);
        if (e.IsFolder)
            continue;
        SCOPED_TRACE(e.Name.toStdString());
        const qsizetype data = DataOffset(whole, e);
        const qsizetype bits = static_cast<qsizetype>(e.CompressedSize) * 8;
        for (qsizetype bit = 5; bit < bits; bit += bits / 40 + 1) {
            QByteArray damaged = whole;
            damaged[data + bit / 8] = static_cast<char>(damaged[data + bit / 8] ^ (1 << bit % 8));
            const QString path = sb_.root() + "/damaged.zip";
            codectest::WriteBytes(path, damaged);
            Events ev;
            codec::Unzip zip(&ev);
            ASSERT_TRUE(zip.ReadDirectory(path));
            QDir(sb_.root() + "/out").removeRecursively();
            zip.ExtractTo(sb_.root() + "/out");
            const bool unzipFound = RunUnzip({"-t", "-q", path}) != 0;
            EXPECT_EQ(!ev.errors.empty(), unzipFound) << "bit " << bit;
            for (const auto& [idx, message] : ev.errors) {
                EXPECT_EQ(idx, i);
                if (message == "CRC error in file " + e.Name)
                    ++crcMessages;
            }
            if (e.Method == 0) {
                EXPECT_EQ(ev.messages(), QStringList{"CRC error in file " + e.Name});
            }
            found += unzipFound;
        }
    }
    EXPECT_GT(found, 40);
    EXPECT_GT(crcMessages, 40);
}

}  // namespace
