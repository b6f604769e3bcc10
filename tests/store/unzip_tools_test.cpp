// Archives written by Info-ZIP zip and by 7z, extracted by us and by Info-ZIP unzip:
// the same folders and the same bytes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <random>

#include "store/unzip.h"
#include "tests/store/unzip_fixture.h"
#include "tests/store/zip_builder.h"
#include "tests/store/zlib_reference.h"

namespace {

using storetest::Events;
using storetest::Sandbox;

QByteArray ToQt(const storetest::Bytes& b) {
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
            out += ToQt(storetest::MakeRandom(1024, rng()));
        }
    }
    return out;
}

// A package with text, binaries, nested and empty folders and an empty file.
void MakeSourceTree(const QString& root) {
    storetest::WriteBytes(root + "/main.wf", ToQt(storetest::MakeText(3000, 1)));
    storetest::WriteBytes(root + "/docs/guide.txt", ToQt(storetest::MakeText(300000, 2)));
    storetest::WriteBytes(root + "/docs/empty.txt", {});
    storetest::WriteBytes(root + "/img/deep/er/logo.bin", ToQt(storetest::MakeRandom(40000, 3)));
    storetest::WriteBytes(root + "/bin/tool", ToQt(storetest::ReadSelfExecutable(500000)));
    storetest::WriteBytes(root + "/far.bin", FarRepeats(400000, 4));
    storetest::WriteBytes(root + "/zeros.bin", QByteArray(200000, '\0'));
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
        store::Unzip zip;
        Events ev;
        storetest::Listen(zip, ev);
        ASSERT_TRUE(zip.Init(archive)) << zip.LastError().toStdString();
        bool sawMethod = false;
        for (int32_t i = 0; i < zip.Count(); ++i) {
            if (zip.GetEntry(i).Method == method)
                sawMethod = true;
        }
        EXPECT_TRUE(sawMethod) << "no entry with method " << method;
        const QString ours = sb_.root() + "/ours";
        const QString theirs = sb_.root() + "/theirs";
        QDir(ours).removeRecursively();
        QDir(theirs).removeRecursively();
        ASSERT_TRUE(zip.unzip(ours));
        EXPECT_TRUE(ev.errors.empty()) << ev.messages().join(", ").toStdString();
        ASSERT_EQ(storetest::RunTool("unzip", {"-o", "-q", archive, "-d", theirs}), 0);
        const auto ourTree = storetest::Tree(ours);
        EXPECT_TRUE(ourTree == storetest::Tree(theirs));
        EXPECT_TRUE(ourTree == storetest::Tree(source()));
    }

    Sandbox sb_;
};

TEST_F(UnzipTools, InfoZipStored) {
    const QString a = sb_.root() + "/stored.zip";
    ASSERT_EQ(storetest::RunTool("zip", {"-q", "-r", "-0", a, "."}, source()), 0);
    ExpectSameAsUnzip(a, 0);
}

TEST_F(UnzipTools, InfoZipBest) {
    const QString a = sb_.root() + "/best.zip";
    ASSERT_EQ(storetest::RunTool("zip", {"-q", "-r", "-9", a, "."}, source()), 0);
    ExpectSameAsUnzip(a, 8);
}

// The archive comment moves the end record away from the last 22 bytes: the local
// headers are walked.
TEST_F(UnzipTools, InfoZipWithComment) {
    const QString a = sb_.root() + "/comment.zip";
    ASSERT_EQ(storetest::RunTool("zip", {"-q", "-r", "-z", a, "."}, source(), nullptr,
                                 "A package comment\n.\n"),
              0);
    ExpectSameAsUnzip(a, 8);
    store::Unzip zip;
    ASSERT_TRUE(zip.Init(a));
    EXPECT_EQ(zip.Comments(), "A package comment");
}

// Written to a pipe, zip cannot go back to fill in sizes: local headers say 0 and a data
// descriptor follows each entry's data.
TEST_F(UnzipTools, InfoZipStreamedWithDataDescriptors) {
    QByteArray streamed;
    ASSERT_EQ(storetest::RunTool("zip", {"-q", "-r", "-", "."}, source(), &streamed), 0);
    const QString a = sb_.root() + "/streamed.zip";
    storetest::WriteBytes(a, streamed);
    ASSERT_GE(streamed.indexOf(QByteArray("PK\x07\x08", 4)), 0);
    ExpectSameAsUnzip(a, 8);
}

TEST_F(UnzipTools, SevenZipDeflate) {
    const QString a = sb_.root() + "/deflate.zip";
    ASSERT_EQ(storetest::RunTool("7z", {"a", "-tzip", "-mm=Deflate", "-mx=9", a, "."}, source()),
              0);
    ExpectSameAsUnzip(a, 8);
}

TEST_F(UnzipTools, SevenZipDeflate64) {
    const QString a = sb_.root() + "/deflate64.zip";
    ASSERT_EQ(storetest::RunTool("7z", {"a", "-tzip", "-mm=Deflate64", "-mx=9", a, "."}, source()),
              0);
    ExpectSameAsUnzip(a, 9);
}

// The 6-byte Deflate64 stream of a literal and a match of 65,538 bytes (code 285 with 16
// extra bits): unzip and 7z accept it as 65,539 bytes, and so do we.
TEST_F(UnzipTools, LongestDeflate64MatchAgreesWithBothTools) {
    const QByteArray expected(65539, 'a');
    storetest::ZipBuilder b;
    storetest::ZipBuilderEntry e;
    e.name = "aaa.txt";
    e.method = 9;
    e.data = QByteArray::fromHex("4B1CFDFF0700");
    e.uncompressedSize = 65539;
    e.crc = storetest::Crc32(expected);
    b.Add(e);
    const QString a = sb_.root() + "/longest.zip";
    storetest::WriteBytes(a, b.Build());
    EXPECT_EQ(storetest::RunTool("unzip", {"-t", "-q", a}), 0);
    EXPECT_EQ(storetest::RunTool("7z", {"t", a}), 0);
    store::Unzip zip;
    ASSERT_TRUE(zip.Init(a));
    ASSERT_TRUE(zip.unzip(sb_.root() + "/ours"));
    EXPECT_EQ(zip.LastError(), QString());
    EXPECT_TRUE(storetest::ReadBytes(sb_.root() + "/ours/aaa.txt") == expected);
}

// 7z marks non-ASCII names as UTF-8: both readers write the same names.
TEST_F(UnzipTools, Utf8NamesFrom7z) {
    const QString names = sb_.root() + "/names";
    storetest::WriteBytes(names + QString::fromUtf8("/Grüße/表.txt"), "x");
    storetest::WriteBytes(names + "/plain.txt", "y");
    const QString a = sb_.root() + "/names.zip";
    ASSERT_EQ(storetest::RunTool("7z", {"a", "-tzip", "-mcu=on", a, "."}, names), 0);
    store::Unzip zip;
    ASSERT_TRUE(zip.Init(a));
    ASSERT_TRUE(zip.unzip(sb_.root() + "/ours"));
    ASSERT_EQ(storetest::RunTool("unzip", {"-o", "-q", a, "-d", sb_.root() + "/theirs"}), 0);
    EXPECT_TRUE(storetest::Tree(sb_.root() + "/ours") == storetest::Tree(sb_.root() + "/theirs"));
    EXPECT_EQ(storetest::ReadBytes(sb_.root() + QString::fromUtf8("/ours/Grüße/表.txt")), "x");
}

}  // namespace
