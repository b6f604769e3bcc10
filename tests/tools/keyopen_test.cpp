// keyopen with a command line: one key or several separated by ","; run whole (as keyopen
// and as keyopen2, each with its own list), it opens every target of the keys.

#include <gtest/gtest.h>

#include <QDir>

#include "tests/support/program_folder_fixture.h"
#include "tests/support/qt_print.h"
#include "tests/tools/open_records.h"
#include "tools/keyopen/keyopen_launch.h"

namespace {

using keyopen::KeyopenTargets;

TEST(KeyopenTargetsTest, EveryKeyOpensItsEntriesInFileOrder) {
    const QStringList lines = {"a:/t/a1",   "b:/t/b1",  "a:/t/a2", " b:/t/space-b",
                               ":/t/empty", "no colon", "C:/t/c1", "a b:/t/ab"};
    const struct {
        QString command;
        QStringList targets;
    } cases[] = {
        {"a", {"/t/a1", "/t/a2"}},
        {"a,b", {"/t/a1", "/t/b1", "/t/a2"}},  // in the order of the lines
        {"b,a", {"/t/a1", "/t/b1", "/t/a2"}},
        {"a,a", {"/t/a1", "/t/a1", "/t/a2", "/t/a2"}},  // once per matching key
        {"a, b", {"/t/a1", "/t/a2", "/t/space-b"}},     // blanks belong to the key
        {"b,", {"/t/b1", "/t/empty", "no colon"}},      // a trailing comma: an empty key
        {"A", {"/t/a1", "/t/a2"}},                      // the command is lowercased
        {"c", {"/t/c1"}},                               // a stored capital still matches
        {"a b", {"/t/ab"}},                             // no comma: one key, blank and all
        {"a，b", {}},                                   // a full-width comma is no separator
        {"zz", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyopenTargets(c.command, lines), c.targets) << c.command.toStdString();
}

class KeyopenProgram : public ::testing::Test {
protected:
    testsupport::ProgramResult Run(const QString& program, const QStringList& arguments) {
        QProcessEnvironment env = records.Environment();
        env.insert("DISPLAY", "");
        return testsupport::RunProgram(folder.file(program), arguments, 10000, env);
    }

    testsupport::TempProgramFolder folder;
    OpenRecords records;
};

TEST_F(KeyopenProgram, EachCopyOpensFromItsOwnList) {
    folder.copyProgram("keyopen/keyopen");
    folder.copyProgram("keyopen2/keyopen2");
    QDir().mkpath(folder.file("docs/folder"));
    folder.writeFile("docs/notes.txt", "n");
    folder.writeFile("keyopen/data.txt",
                     QStringLiteral("n:%1\r\nd:%2\r\nw:https://k1/\r\n")
                         .arg(folder.file("docs/notes.txt"), folder.file("docs/folder"))
                         .toUtf8());
    folder.writeFile("keyopen2/data.txt", "w:https://k2/\r\n");

    ASSERT_TRUE(Run("keyopen/keyopen", {"N,d,w"}).finished);
    EXPECT_EQ(records.Take(3),
              (QList<QStringList>{XdgOpen(folder.file("docs/folder")),
                                  XdgOpen(folder.file("docs/notes.txt")), XdgOpen("https://k1/")}));
    const auto second = Run("keyopen2/keyopen2", {"w"});
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(records.Take(1), QList<QStringList>{XdgOpen("https://k2/")});
}

TEST_F(KeyopenProgram, MissingListOrMissingTargetOpensNothing) {
    folder.copyProgram("keyopen/keyopen");
    ASSERT_TRUE(Run("keyopen/keyopen", {"a"}).finished);
    folder.writeFile("keyopen/data.txt", "a:/no/such/file.txt\r\n");
    const auto result = Run("keyopen/keyopen", {"a"});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(records.Take(0), QList<QStringList>());
}

}  // namespace
