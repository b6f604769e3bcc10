// The settings file: the profile functions' rules for reading and writing one key, and
// set.ini under the program folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "platform/private_profile.h"
#include "platform/program_folder.h"
#include "shell/settings_file.h"
#include "tests/support/qt_print.h"

namespace {

using platform::profile::ValueIn;
using platform::profile::WithValue;

// The cases show the rules. Sections and keys match ignoring case and surrounding blanks. Values
// are trimmed, and a matched pair of double or single quotes is removed, while a lone or unmatched
// quote stays. The first key of a name wins, and only the first section of a name is searched, so
// "late" is not found. Keys before any section, and a line without "=", are not found. Lines
// ending in LF alone are read too.
TEST(PrivateProfile, ReadingFollowsTheProfileRules) {
    const QString text = QStringLiteral(
        "; hotkey=comment\r\n"
        "top=before any section\r\n"
        "  [HotKey]  \r\n"
        "  HotKey =  Ctrl+Q  \r\n"
        "hotkey=second of the name\r\n"
        "flag\r\n"
        "dq=\"quoted value\"\r\n"
        "sq='x'\r\n"
        "half=\"open\r\n"
        "one=\"\r\n"
        "inner=a \"b\" c\r\n"
        "empty=\r\n"
        "[other]\r\n"
        "hotkey=Alt+X\n"
        "[hot key]\r\n"
        "k=spaced section\r\n"
        "[other]\r\n"
        "late=second section of the name\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"hotkey", "hotkey", "Ctrl+Q"},     {"  HOTKEY ", "\thotKEY ", "Ctrl+Q"},
        {"other", "hotkey", "Alt+X"},       {"hot key", "k", "spaced section"},
        {"hotkey", "dq", "quoted value"},   {"hotkey", "sq", "x"},
        {"hotkey", "half", "\"open"},       {"hotkey", "one", "\""},
        {"hotkey", "inner", "a \"b\" c"},   {"hotkey", "empty", ""},
        {"hotkey", "flag", "<default>"},    {"hotkey", "missing", "<default>"},
        {"missing", "hotkey", "<default>"}, {"hotkey", "top", "<default>"},
        {"other", "late", "<default>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // 1025 is the buffer size in characters.
        EXPECT_EQ(ValueIn(text, c.section, c.key, "<default>", 1025), QString(c.value));
    }
}

TEST(PrivateProfile, ValuesAreCutToTheBuffer) {
    const QString longValue(2000, u'v');
    const QString text = "[s]\r\nk=" + longValue + "\r\n";
    // A value is cut to the buffer size minus one: 1025 gives 1024 characters, and 4 gives "vvv".
    EXPECT_EQ(ValueIn(text, "s", "k", "", 1025), longValue.left(1024));
    EXPECT_EQ(ValueIn(text, "s", "k", "", 4), "vvv");
}

TEST(PrivateProfile, WritingChangesOneLineAndKeepsTheRest) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    // The matched key line is rewritten without its blanks but keeps its spelling. A new key goes
    // after the section's last line that is not empty. A new section goes at the end, after a line
    // ending is added. LF endings become CR LF, and only the first section of a name is changed.
    const Case cases[] = {
        {"new file", "", "[hotkey]\r\nhotkey=Ctrl+Q\r\n"},
        {"key rewritten in place, its spelling kept",
         "; note\r\n[HotKey]\r\n HOTKEY = Alt+A \r\nother=1\r\n\r\n[x]\r\ny=2\r\n",
         "; note\r\n[HotKey]\r\nHOTKEY=Ctrl+Q\r\nother=1\r\n\r\n[x]\r\ny=2\r\n"},
        {"key added after the section's last line", "[hotkey]\r\nother=1\r\n\r\n[x]\r\n",
         "[hotkey]\r\nother=1\r\nhotkey=Ctrl+Q\r\n\r\n[x]\r\n"},
        {"section added at the end", "[x]\r\ny=2", "[x]\r\ny=2\r\n[hotkey]\r\nhotkey=Ctrl+Q\r\n"},
        {"LF lines written with CR LF", "[hotkey]\nhotkey=Q\n", "[hotkey]\r\nhotkey=Ctrl+Q\r\n"},
        {"first section of the name", "[hotkey]\r\na=1\r\n[hotkey]\r\nhotkey=old\r\n",
         "[hotkey]\r\na=1\r\nhotkey=Ctrl+Q\r\n[hotkey]\r\nhotkey=old\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The section and key are passed with blanks, which shows that they are trimmed before
        // matching and before a new line is written.
        const QString after = WithValue(c.before, " hotkey ", " hotkey ", "Ctrl+Q");
        EXPECT_EQ(after, QString(c.after));
        // Each result is read back, so what is written and what is read agree.
        EXPECT_EQ(ValueIn(after, "hotkey", "hotkey", "", 1025), "Ctrl+Q");
    }
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(dir.path()).mkpath("config/load");
        // The program folder points at the temporary directory, and TearDown clears it again so
        // that no later test sees it.
        platform::SetProgramFolderForTesting(dir.path());
    }
    void TearDown() override { platform::SetProgramFolderForTesting(QString()); }

    QByteArray File() const {
        QFile file(dir.filePath("config/load/set.ini"));
        // A file that cannot be opened reads as empty, the same as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(SettingsFileTest, WriteThenReadThroughTheProgramFolder) {
    EXPECT_EQ(shell::SettingsFilePath(), dir.filePath("config/load/set.ini"));
    EXPECT_EQ(shell::ReadIni("hotkey", "hotkey"), "");
    shell::WriteIni("hotkey", "hotkey", "Alt+K");
    EXPECT_EQ(File(), "[hotkey]\r\nhotkey=Alt+K\r\n");
    shell::WriteIni("hotkey", "hotkey", "Shift+Z");
    EXPECT_EQ(File(), "[hotkey]\r\nhotkey=Shift+Z\r\n");
    EXPECT_EQ(shell::ReadIni("hotkey", "hotkey"), "Shift+Z");
    EXPECT_EQ(shell::ReadIni("hotkey", "other"), "");
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(dir.filePath("config/load")).entryList(QDir::Files), QStringList{"set.ini"});
}

TEST_F(SettingsFileTest, LegacyCodePageIsRead) {
    QFile file(dir.filePath("config/load/set.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QStringEncoder gb18030("GB18030");
    // The file is written as GB18030 and not UTF-8; ReadIni is expected to read it back all the
    // same.
    file.write(gb18030.encode(QStringLiteral("[热键]\r\nhotkey=Ctrl+键\r\n")));
    file.close();
    EXPECT_EQ(shell::ReadIni("热键", "hotkey"), "Ctrl+键");
}

TEST_F(SettingsFileTest, NoFolderNoFile) {
    QDir(dir.filePath("config/load")).removeRecursively();
    // Writing does not create the missing folder, and reading then gives the empty default.
    shell::WriteIni("hotkey", "hotkey", "Ctrl+Q");
    EXPECT_FALSE(QFile::exists(dir.filePath("config/load")));
    EXPECT_EQ(shell::ReadIni("hotkey", "hotkey"), "");
}

TEST(SettingsFilePath, RootFolderIsNotDoubled) {
    platform::SetProgramFolderForTesting("/");
    // With "/" as the program folder, the path has a single leading slash, not two.
    EXPECT_EQ(shell::SettingsFilePath(), "/config/load/set.ini");
    platform::SetProgramFolderForTesting(QString());
}

}  // namespace
