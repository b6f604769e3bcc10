/*
 * Runs the text "replace" command and the file "read" and "save" commands through RunTextCommand
 * and RunFileCommand on the fixture's run context, then checks the script variables or the bytes
 * on disk. Arguments are quoted fields separated by commas. Each case first sets its target
 * variable to "before", so a statement that throws can be told apart from one that stores an empty
 * value. All files are built under the fixture's temporary folder, temp.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "engine/commands/commands.h"
#include "engine/script_error.h"
#include "engine/variables.h"
#include "tests/engine/engine_fixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Adds Bytes, which returns a file's raw bytes under the temporary folder, or "<missing>" when the
// file cannot be opened. An absent file therefore never compares equal to expected content, even
// empty content.
class TextAndFileCommands : public EngineTest {
protected:
    QByteArray Bytes(const QString& relative) {
        QFile file(temp.filePath(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

}  // namespace

TEST_F(TextAndFileCommands, TextReplace) {
    // After the variable name come the text, what to find, its replacement, a count (empty means
    // all, "1" replaces only the first match), a 1-based start from which the result is kept ("3"
    // turns "Hello hello" into "llo bye"), and a case field. In the case field, "no" ignores case,
    // while "" and "true" match case exactly.
    const struct {
        const char* args;
        const char* stored;  // nullptr: the statement fails and r keeps "before"
    } cases[] = {
        {R"("r","Hello hello","hello","bye","","","")", "Hello bye"},
        {R"("r","Hello hello","hello","bye","","","no")", "bye bye"},
        {R"("r","Hello hello","hello","bye","1","","no")", "bye hello"},
        {R"("r","Hello hello","hello","bye","","3","")", "llo bye"},
        {R"("r","Hello hello","hello","bye","","","true")", "Hello bye"},
        {R"("r","abc","b","x","","","True")", ""},  // the case text is compared exactly
        {R"("r","abc","b","x","0","","")", "abc"},
        {R"("r","aaa","aa","b","","","")", "ba"},  // left to right without overlap
        {R"("r","abc","","x","","","")", "abc"},   // nothing to find
        {R"("r","abc","b","x","","4","")", ""},    // a start beyond the end
        {R"("r","abc","b","x","","3","")", "c"},
        {R"("r","abc","b","x","","2.5","")", "xc"},    // 2.5 rounds to 2
        {R"("r","a_,_b","_,_","-","","","")", "a-b"},  // commas arrive as the marker
        {R"("r","abc","b","x","two","","")", nullptr},
        {R"("r","abc","b","x","","0","")", nullptr},
        {R"("r","abc","b","x","-2","","")", nullptr},
        {R"("r","abc","b","x","","")", nullptr},  // a missing field
    };
    for (const auto& c : cases) {
        run.variables.set("r", "before");
        QString args = QString::fromUtf8(c.args);
        // Swaps the test's "_,_" for the marker text the command receives in place of a comma
        // inside a field.
        args.replace("_,_", "tarnevik_dou_");
        if (c.stored) {
            RunTextCommand(run, "replace", args);
            EXPECT_EQ(run.variables.value("r"), QString::fromUtf8(c.stored)) << c.args;
        } else {
            EXPECT_THROW(RunTextCommand(run, "replace", args), ScriptError) << c.args;
            EXPECT_EQ(run.variables.value("r"), u"before") << c.args;
        }
    }
    // The sub-command is compared after lower-casing it.
    RunTextCommand(run, "REPLACE", R"("r","ab","a","c","","","")");
    EXPECT_EQ(run.variables.value("r"), u"cb");
}

// With workflowName "demo", the prefix _pfold_ resolves to the config/apps/demo folder this test
// creates, written with either "\" or "/".
TEST_F(TextAndFileCommands, FileReadInTheWorkflowFolder) {
    run.workflowName = "demo";
    QDir().mkpath(temp.filePath("config/apps/demo"));
    QFile notes(temp.filePath("config/apps/demo/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    // CR LF line ends are written so the "r" case can show they survive a raw read, while
    // whole-file and numbered reads drop them.
    notes.write("one\r\ntwo\r\nthree\r\n");
    notes.close();
    // An empty second field joins all lines with no separator, a number picks that 1-based line,
    // and "r" gives the raw text. A line past the end, text that is no number, or a missing file
    // stores an empty value.
    const struct {
        const char* args;
        const char* stored;
    } cases[] = {
        {R"("_pfold_\notes.txt","","t")", "onetwothree"},
        {R"("_pfold_/notes.txt","2","t")", "two"},
        {R"("_pfold_\notes.txt","r","t")", "one\r\ntwo\r\nthree\r\n"},
        {R"("_pfold_\notes.txt","9","t")", ""},  // no such line: nothing, never the path
        {R"("_pfold_\notes.txt","x","t")", ""},
        {R"("_pfold_\missing.txt","","t")", ""},
        {R"("_pfold_\missing.txt","1","t")", ""},
    };
    for (const auto& c : cases) {
        run.variables.set("t", "before");
        RunFileCommand(run, "read", QString::fromUtf8(c.args));
        EXPECT_EQ(run.variables.value("t"), QString::fromUtf8(c.stored)) << c.args;
    }
    // The sub-command matches regardless of case, and the first line comes back without its CR LF.
    RunFileCommand(run, "Read", R"("_pfold_\notes.txt","1","u")");
    EXPECT_EQ(run.variables.value("u"), u"one");
}

TEST_F(TextAndFileCommands, FileSaveUsesItsPathAsWritten) {
    // Makes the temporary folder the current folder, so the relative paths saved below land inside
    // it.
    QDir::setCurrent(temp.path());
    run.variables.set("t", "value");
    const QString log = temp.filePath("log.txt");
    RunFileCommand(run, "save", QStringLiteral("\"%1\",\"t\",\"\"").arg(log));
    RunFileCommand(run, "save", QStringLiteral("\"%1\",\"t\",\"append\"").arg(log));
    // An empty mode and "append" both add a line ending in CR LF, so two saves give two lines.
    EXPECT_EQ(Bytes("log.txt"), "value\r\nvalue\r\n");
    RunFileCommand(run, "save", QStringLiteral("\"%1\",\"t\",\"overwrite\"").arg(log));
    // "overwrite" is not a mode this save acts on: the file keeps both lines and the command does
    // not throw.
    EXPECT_EQ(Bytes("log.txt"), "value\r\nvalue\r\n");
    RunFileCommand(run, "save", QStringLiteral("\"%1\",\"missing\",\"覆盖\"").arg(log));
    // An unset variable saves as empty text, and the mode "覆盖" replaces the file, leaving only a
    // CR LF.
    EXPECT_EQ(Bytes("log.txt"), "\r\n");
    // No prefix expansion: "_pfold_" is a folder of that name; "\" separates folders.
    run.workflowName = "demo";
    QDir(temp.path()).mkpath("_pfold_");
    RunFileCommand(run, "save", R"("_pfold_\log.txt","t","")");
    EXPECT_EQ(Bytes("_pfold_/log.txt"), "value\r\n");
    EXPECT_FALSE(QFile::exists(temp.filePath("_pfold_\\log.txt")));
    EXPECT_FALSE(QFile::exists(temp.filePath("config/apps/demo/log.txt")));
    // A folder that does not exist: nothing is written and nothing fails.
    EXPECT_NO_THROW(RunFileCommand(run, "save", R"("no/such/dir/x.txt","t","")"));
    // An empty field list must not throw either.
    EXPECT_NO_THROW(RunFileCommand(run, "save", ""));
}
