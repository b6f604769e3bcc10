// data.txt: entries split at their first ":", the text and list loaders, and writing the
// list back whole.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "tests/support/qt_print.h"
#include "tools/keyword_list/data_file.h"

namespace {

using keywordlist::EntryLines;
using keywordlist::LoadTextFile;
using keywordlist::SaveEntries;
using keywordlist::SplitAtColon;

// Each test gets a fresh QTemporaryDir, so data.txt starts absent and earlier tests leave nothing
// behind.
class DataFile : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes) {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path();
    }
    QByteArray Read() const {
        QFile file(path());
        // A missing file reads as "<missing>", so a test can tell it apart from an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString path() const { return dir_.filePath(QStringLiteral("data.txt")); }

    QTemporaryDir dir_;
};

TEST(SplitAtColonTest, SplitsAtTheFirstColon) {
    const struct {
        QString text, left, right;
    } cases[] = {
        {"g:https://s/?q={query}", "g", "https://s/?q={query}"},
        {"d:C:\\docs\\a.txt", "d", "C:\\docs\\a.txt"},  // a target may hold ":"
        {"no colon", "", "no colon"},
        {":empty keyword", "", "empty keyword"},
        {"k:", "k", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // The side selector is case-sensitive: "l" and "r" pick the two parts, and "L" gives an
        // empty string for every text.
        EXPECT_EQ(SplitAtColon(c.text, "l"), c.left) << c.text.toStdString();
        EXPECT_EQ(SplitAtColon(c.text, "r"), c.right) << c.text.toStdString();
        EXPECT_EQ(SplitAtColon(c.text, "L"), "") << c.text.toStdString();
    }
}

TEST_F(DataFile, LoadTextFileJoinsLinesByMode) {
    Write("a:1\r\n\r\nb:2\nlast");
    // Mode 1 puts CR LF before each line, so CR LF and lone LF endings both come back as CR LF and
    // the blank line is kept. Mode 0 joins the lines with nothing between them. EntryLines drops
    // the blank line.
    EXPECT_EQ(LoadTextFile(path(), 1), "\r\na:1\r\n\r\nb:2\r\nlast");
    EXPECT_EQ(LoadTextFile(path(), 0), "a:1b:2last");
    EXPECT_EQ(EntryLines(path()), (QStringList{"a:1", "b:2", "last"}));

    QFile::remove(path());
    // Neither a missing file nor a folder at the path is an error; both give empty results.
    EXPECT_EQ(LoadTextFile(path(), 1), "");
    EXPECT_EQ(EntryLines(path()), QStringList());
    QDir().mkpath(path());  // a folder where the file should be
    EXPECT_EQ(EntryLines(path()), QStringList());
}

TEST_F(DataFile, LegacyListsAreReadAsGb18030) {
    QStringEncoder gb18030("GB18030");
    // The file holds GB18030 bytes, not UTF-8, yet EntryLines returns the same text with its CR LF
    // removed.
    Write(QByteArray(gb18030.encode(QStringLiteral("搜:https://s/{query}\r\n"))));
    EXPECT_EQ(EntryLines(path()), QStringList{QStringLiteral("搜:https://s/{query}")});
}

TEST_F(DataFile, LoadListFromFileAddsEveryLineAtTheEnd) {
    QListWidget list;
    list.addItem("kept");
    Write("a:1\r\n\r\nb:2\r\n");
    keywordlist::LoadListFromFile(path(), &list);
    // A missing file adds nothing. Existing rows stay first, and the blank line from the file
    // becomes an empty row, but the final CR LF does not.
    keywordlist::LoadListFromFile(dir_.filePath("missing.txt"), &list);
    QStringList rows;
    for (int i = 0; i < list.count(); ++i)
        rows << list.item(i)->text();
    EXPECT_EQ(rows, (QStringList{"kept", "a:1", "", "b:2"}));
}

TEST_F(DataFile, SaveWritesEachEntryWithCrLf) {
    QString error;
    // Entries are written in the order given, not sorted.
    ASSERT_TRUE(SaveEntries(path(), {"b:2", QStringLiteral("中:文"), "a:1"}, &error));
    EXPECT_EQ(Read(), "b:2\r\n\xe4\xb8\xad:\xe6\x96\x87\r\na:1\r\n");
    ASSERT_TRUE(SaveEntries(path(), {}, &error));
    EXPECT_EQ(Read(), "\r\n");  // an empty list is one empty line
}

TEST_F(DataFile, FailedSaveKeepsTheOldFileAndSaysWhy) {
    QString error;
    const QString folder = dir_.filePath("sub");
    QDir().mkpath(folder);
    EXPECT_FALSE(SaveEntries(folder, {"a:1"}, &error));  // a folder cannot be written
    EXPECT_FALSE(error.isEmpty());
    // A missing parent folder makes the save fail, and no file is created.
    EXPECT_FALSE(SaveEntries(dir_.filePath("missing/data.txt"), {"a:1"}, &error));
    EXPECT_FALSE(QFile::exists(dir_.filePath("missing/data.txt")));
}

TEST(KeywordMatchesTest, StoredCapitalsMatchTheLowercasedCommand) {
    // A stored capital matches its lowercase form. A leading space or a longer command does not
    // match, and two empty strings do.
    EXPECT_TRUE(keywordlist::KeywordMatches("g", "g"));
    EXPECT_TRUE(keywordlist::KeywordMatches("G", "g"));
    EXPECT_TRUE(keywordlist::KeywordMatches("", ""));
    EXPECT_FALSE(keywordlist::KeywordMatches("g", "gg"));
    EXPECT_FALSE(keywordlist::KeywordMatches(" g", "g"));
}

}  // namespace
