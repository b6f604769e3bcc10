// linkstart: names of the files and folders beside it matched against the keys of its
// command line, each match opened through the desktop's opener.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "tests/support/program_folder_fixture.h"
#include "tests/support/qt_print.h"
#include "tests/tools/open_records.h"
#include "tools/linkstart/linkstart.h"

namespace {

// Each case traces the cut made at the last dot of the last path part only: "a.b.c" loses just
// ".c" and gives "a.b", a name with no dot such as "readme" comes back whole, and ".x" leaves
// nothing before its dot.
TEST(LinkstartNames, NameIsCutBeforeTheLastDot) {
    const struct {
        QString path, name;
    } cases[] = {
        {"/p/files/Report.docx", "Report"},
        {"/p/files/a.b.c", "a.b"},
        {"/p/files/readme", "readme"},
        {"/p/my.tools/files/readme", "readme"},  // a dot in the folder's path is not looked at
        {"/p/files/.x", ""},                     // only a leading dot: an empty name
        {"/p/files/trailing.", "trailing"},
        {"plain.txt", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linkstart::GetFileNameNoExt(c.path), c.name) << c.path.toStdString();
}

// The mode is compared as exact text, so "True", "" and "contains" match nothing. In "false" mode
// an empty key is found in any non-empty name, since every text contains "".
TEST(LinkstartNames, ModeTrueEqualsModeFalseContains) {
    const struct {
        QString name, key, mode;
        bool matches;
    } cases[] = {
        {"report", "report", "true", true},
        {"report", "rep", "true", false},
        {"", "", "true", true},
        {"report", "", "true", false},
        {"music mix", "music", "false", true},
        {"old music", "music", "false", true},
        {"report", "", "false", true},
        {"", "", "false", false},  // empty name: never
        {"report", "x", "false", false},
        {"report", "report", "True", false},
        {"report", "report", "", false},
        {"report", "rep", "contains", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(linkstart::NameMatches(c.name, c.key, c.mode), c.matches)
            << c.name.toStdString() << " / " << c.key.toStdString() << " / "
            << c.mode.toStdString();
    }
}

// Copies linkstart into a temporary program folder and fills its files folder with six files and
// three folders. The ones whose names begin with "." are the hidden ones that Candidates must
// leave out.
class LinkstartProgram : public ::testing::Test {
protected:
    void SetUp() override {
        folder.copyProgram("linkstart/linkstart");
        // ".music" and ".hidden music.txt" would match the key "music" if they were listed, so
        // they prove that hidden files are skipped.
        for (const char* name : {"Music.mp3", "photo and music.lnk", "Report.docx", "notes",
                                 ".music", ".hidden music.txt"}) {
            folder.writeFile(QStringLiteral("linkstart/files/") + name, "x");
        }
        // "a.music" is a visible folder whose name is cut to "a". ".music folder" is hidden and
        // must not appear.
        for (const char* name : {"Photos", "a.music", ".music folder"})
            QDir().mkpath(Files(name));
    }

    QString Files(const QString& name) const { return folder.file("linkstart/files/" + name); }

    // Runs the copied program, or another path when one is given, in the recorder's environment
    // and passes 10000 as the wait limit. DISPLAY is emptied so that opening cannot depend on a
    // display.
    testsupport::ProgramResult Run(const QStringList& arguments, const QString& program = {}) {
        QProcessEnvironment env = records.Environment();
        env.insert("DISPLAY", "");
        return testsupport::RunProgram(
            program.isEmpty() ? folder.file("linkstart/linkstart") : program, arguments, 10000,
            env);
    }

    testsupport::TempProgramFolder folder;
    OpenRecords records;
};

TEST_F(LinkstartProgram, FilesComeBeforeFoldersAndHiddenOnesAreLeftOut) {
    // Six candidates: the four visible files, then the two visible folders. Order inside each
    // group is not fixed, so each group is sorted before it is compared.
    const QStringList candidates = linkstart::Candidates(folder.file("linkstart/files"));
    ASSERT_EQ(candidates.size(), 6);
    QStringList files = candidates.mid(0, 4), folders = candidates.mid(4);
    files.sort();
    folders.sort();
    EXPECT_EQ(files, (QStringList{Files("Music.mp3"), Files("Report.docx"), Files("notes"),
                                  Files("photo and music.lnk")}));
    EXPECT_EQ(folders, (QStringList{Files("Photos"), Files("a.music")}));
    EXPECT_EQ(linkstart::Candidates(folder.file("no such folder")), QStringList());
}

TEST_F(LinkstartProgram, ContainsModeOpensOncePerMatchingKey) {
    // Trace: "Music" contains "music", "Photos" contains "photo", and "photo and music" contains
    // both keys, so it is opened twice. "a" contains neither key, which gives four opens.
    const auto result = Run({"music,PHOTO|||false"});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    // "a.music" is named "a": the folder's dot cuts its name as a file's would.
    EXPECT_EQ(records.Take(4),
              (QList<QStringList>{XdgOpen(Files("Music.mp3")), XdgOpen(Files("Photos")),
                                  XdgOpen(Files("photo and music.lnk")),
                                  XdgOpen(Files("photo and music.lnk"))}));
}

TEST_F(LinkstartProgram, EqualsModeOpensWholeNamesOnly) {
    // Whole names only: "music" equals "Music", "report" equals "Report", and "a" equals the cut
    // name of the folder "a.music". "photo" equals neither "Photos" nor "photo and music".
    ASSERT_TRUE(Run({"report,a,music,photo|||true"}).finished);
    EXPECT_EQ(records.Take(3),
              (QList<QStringList>{XdgOpen(Files("Music.mp3")), XdgOpen(Files("Report.docx")),
                                  XdgOpen(Files("a.music"))}));
    // The words of the command line are one text; anything after a second "|||" is
    // ignored.
    ASSERT_TRUE(Run({"notes|||true|||ignored"}).finished);
    EXPECT_EQ(records.Take(1), QList<QStringList>{XdgOpen(Files("notes"))});
    // The three words are joined with blanks into "photo and music|||true", which equals that
    // whole name.
    ASSERT_TRUE(Run({"photo", "and", "music|||true"}).finished);
    EXPECT_EQ(records.Take(1), QList<QStringList>{XdgOpen(Files("photo and music.lnk"))});
}

TEST_F(LinkstartProgram, WithoutSeparatorOrKnownModeNothingOpens) {
    // The cases are: no argument, no separator, an unknown mode, a mode in capitals, and a two-bar
    // separator. Each run must still end with exit code 0.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"music"}, QStringList{"music|||maybe"},
          QStringList{"music|||TRUE"}, QStringList{"music||false"}}) {
        const auto result = Run(arguments);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 0);
    }
    // Take(0) expects no open from any of the five runs together.
    EXPECT_EQ(records.Take(0), QList<QStringList>());
}

// A dot in the program's own folder, "my.tools", must not cut "readme". Here files/readme is made
// as a folder, so it is a folder candidate.
TEST_F(LinkstartProgram, DottedProgramFolderKeepsNamesWhole) {
    const QString program = folder.file("my.tools/linkstart");
    QDir().mkpath(folder.file("my.tools/files/readme"));
    ASSERT_TRUE(QFile::copy(folder.file("linkstart/linkstart"), program));
    // Gives the copy the permissions of the original so that it can be started.
    QFile::setPermissions(program, QFile::permissions(folder.file("linkstart/linkstart")));
    ASSERT_TRUE(Run({"readme|||true"}, program).finished);
    EXPECT_EQ(records.Take(1), QList<QStringList>{XdgOpen(folder.file("my.tools/files/readme"))});
}

}  // namespace
