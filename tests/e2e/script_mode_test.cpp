// tarnevik_one started with a script on its command line, from a temporary program folder,
// observed through the files its scripts save.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include "tests/support/program_folder_fixture.h"
#include "tests/support/qt_print.h"

using testsupport::ProgramResult;
using testsupport::RunProgram;
using testsupport::TempProgramFolder;

namespace {

class ScriptMode : public ::testing::Test {
protected:
    void SetUp() override { folder.copyProgram("tarnevik_one"); }

    ProgramResult Start(const QStringList& arguments, int timeoutMs = 20000) {
        return RunProgram(folder.file("tarnevik_one"), arguments, timeoutMs);
    }

    // A line that saves the value `value` (a quoted literal or a name) into `file`.
    static QStringList Save(const QString& file, const QString& value, const QString& mode = "") {
        return {QStringLiteral("set.out_ %1").arg(value),
                QStringLiteral("file.save \"%1\",\"out_\",\"%2\"").arg(file, mode)};
    }

    // The lines of the program's own on stderr (the toolkit may add warnings of its own,
    // depending on the environment).
    static QStringList OwnLines(const QByteArray& err) {
        QStringList own;
        for (const QString& line : QString::fromUtf8(err).split('\n', Qt::SkipEmptyParts)) {
            if (line.startsWith("tarnevik"))
                own << line;
        }
        return own;
    }

    TempProgramFolder folder;
};

}  // namespace

TEST_F(ScriptMode, RunsTheScriptAndEndsWithStatusZero) {
    const QString out = folder.file("out.txt");
    QStringList lines = {"// a workflow", "", "set.name \"Tarnevik\""};
    lines << Save(out, "Hello +?+!+(set.name)", "append");
    lines << "unknown.word \"ignored\""
          << "time.sleep \"abc\"";  // failing lines do not stop it
    lines << Save(out, "\"second\"", "append") << "// the end";
    const QString script = folder.writeScript("scripts/hello.wf", lines);
    const ProgramResult result = Start({script});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(folder.readFile("out.txt"), "Hello Tarnevik!\r\nsecond\r\n");
}

TEST_F(ScriptMode, CommandLineForms) {
    const QString spaced =
        folder.writeScript("my scripts/a b.wf", Save(folder.file("spaced.txt"), "\"ran\""));
    const QString quoted = folder.writeScript("my scripts/quoted.wf",
                                              Save(folder.file("quoted.txt"), "os.path_pfold"));
    const QString upper =
        folder.writeScript("upper.WF", Save(folder.file("upper_out.txt"), "\"ran\""));
    const QString other =
        folder.writeScript("other.txt", Save(folder.file("other_out.txt"), "\"ran\""));
    const QString inLibrary =
        folder.writeWorkflow("lib", Save(folder.file("library.txt"), "\"ran\""));

    // A path with blanks arrives whole, split over several words or in one.
    ASSERT_TRUE(Start(spaced.split(u' ')).finished);
    EXPECT_EQ(folder.readFile("spaced.txt"), "ran\r\n");
    // Quotes are removed; the script's folder is the one holding it.
    ASSERT_TRUE(Start({u'"' + quoted + u'"'}).finished);
    EXPECT_EQ(folder.readFile("quoted.txt"), (folder.file("my scripts") + "\r\n").toUtf8());
    // A quoted script inside the library is loaded whole.
    ASSERT_TRUE(Start({u'"' + inLibrary + u'"'}).finished);
    EXPECT_EQ(folder.readFile("library.txt"), "ran\r\n");

    // Only ".wf", exact case, is run; a script file that cannot be run is named on stderr
    // with the reason, in one line, and the status is 1.
    QDir(folder.path()).mkpath("folder.wf");
    const struct {
        QStringList args;
        QString message;
    } cannotRun[] = {
        {{upper},
         "tarnevik_one: cannot run " + upper + ": the name of a script file ends in \".wf\""},
        {{other},
         "tarnevik_one: cannot run " + other + ": the name of a script file ends in \".wf\""},
        {{"\""}, "tarnevik_one: cannot run : no script file is named"},
        {{folder.file("missing.wf")},
         "tarnevik_one: cannot run " + folder.file("missing.wf") + ": No such file or directory"},
        {{folder.file("folder.wf")},
         "tarnevik_one: cannot run " + folder.file("folder.wf") + ": " + folder.file("folder.wf") +
             " is a folder"},
    };
    for (const auto& c : cannotRun) {
        const ProgramResult result = Start(c.args);
        ASSERT_TRUE(result.finished) << c.args.join(' ').toStdString();
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(OwnLines(result.err), QStringList{c.message});
        EXPECT_TRUE(result.out.isEmpty());
    }
    EXPECT_FALSE(folder.exists("upper_out.txt"));
    EXPECT_FALSE(folder.exists("other_out.txt"));

    // A relative path is named as it was given.
    QProcess relative;
    relative.setWorkingDirectory(folder.path());
    relative.start(folder.file("tarnevik_one"), {"missing.wf"});
    ASSERT_TRUE(relative.waitForFinished(20000));
    EXPECT_EQ(relative.exitCode(), 1);
    EXPECT_EQ(OwnLines(relative.readAllStandardError()),
              QStringList{"tarnevik_one: cannot run missing.wf: No such file or directory"});
}

TEST_F(ScriptMode, AnUnreadableScriptIsNamedWithTheReason) {
    if (geteuid() == 0)
        GTEST_SKIP() << "the root user reads every file";
    const QString script =
        folder.writeScript("locked.wf", Save(folder.file("locked.txt"), "\"ran\""));
    QFile::setPermissions(script, QFile::WriteOwner);
    const ProgramResult result = Start({script});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(OwnLines(result.err),
              QStringList{"tarnevik_one: cannot run " + script + ": Permission denied"});
    EXPECT_FALSE(folder.exists("locked.txt"));
}

TEST_F(ScriptMode, HelpPrintsTheUsage) {
    const ProgramResult result = Start({"--help"});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.startsWith("Usage: tarnevik_one [SCRIPT.wf]\n"))
        << result.out.constData();
    EXPECT_TRUE(result.out.contains("TARNEVIK_TRACE=1"));
    EXPECT_TRUE(OwnLines(result.err).isEmpty());
}

// The trace: each statement with its line number as an editor shows it, and for each one
// that did nothing or failed, one line saying why.
TEST_F(ScriptMode, TraceSaysWhyAStatementDidNothing) {
    const QString missingFolder = folder.file("no/such/folder/out.txt");
    const QString missingFile = folder.file("missing.txt");
    const QString bareHint = "(a text is written in double quotes, a variable as set.<name>)";
    const struct {
        QString statement;
        QStringList why;  // the lines that follow the statement's own
    } cases[] = {
        {"fiel.save \"x\",\"y\"", {"did nothing: unknown word \"fiel\""}},
        {"File.save \"x\",\"y\"",
         {"did nothing: unknown word \"File\" (words are written in lower case: \"file\")"}},
        {" file.save \"x\",\"y\"",
         {"did nothing: the line begins with a blank or a tab: a statement begins at the "
          "line's first character"}},
        {"file.sve \"x\",\"y\"", {"did nothing: unknown sub-command \"sve\" of file"}},
        {"os \"x\"", {"did nothing: os needs a sub-command (os.<sub-command>)"}},
        {"input.txt \"a\",\"b\"", {"did nothing: unknown sub-command \"txt\" of input"}},
        {"set.line \"a",
         {"note: the argument \"a has an unclosed quote, so it is no text (a comma inside a "
          "text is written _,_)"}},
        {"set.line \"Hello +?+!+(set.name)\"",
         {"note: the quoted text \"Hello +?+!+(set.name)\" is taken as written (a template is "
          "written without quotes)"}},
        {"set.line world", {"note: the bare word world is an empty text " + bareHint}},
        {"file.save \"" + folder.file("a.txt") + "\", \"line\"",
         {"note: the argument [ \"line\"] has a blank outside its quotes, so it is no text "
          "(fields are separated by a comma alone)"}},
        {"file.save \"" + missingFolder + "\",\"line\"",
         {"did nothing: file.save could not write " + missingFolder +
          ": No such file or directory"}},
        {"file.save \"" + folder.file("out.txt") + "\",\"line\",\"overwrite\"",
         {"did nothing: file.save: unknown mode \"overwrite\" (\"\", \"覆盖\" or \"append\")"}},
        {"file.read \"" + missingFile + "\",\"\",\"t\"",
         {"did nothing: file.read stored \"\": could not read " + missingFile +
          ": No such file or directory"}},
        {"time.sleep \"half\"",
         {"failed: [clsWaitableTimer.Wait]Type mismatch: \"half\" is no number"}},
        {"text.replace \"r\",\"abc\"",
         {"failed: Subscript out of range: no field 3 in \"r\",\"abc\""}},
        {"while.end", {"did nothing: while.end without a while.start before it in this run"}},
        // The loop's spec is read at its end.
        {"while.start count,3", {}},
        {"while.end",
         {"did nothing: the loop repeats nothing: the first field of while.start is \"\", not "
          "\"count\"",
          "note: the bare word count is an empty text; the bare word 3 is an empty text " +
              bareHint}},
        {"set.line \"fine\"", {}},
    };
    // A comment and an empty line first: the statements are on lines 3, 4, ...
    QStringList lines = {"// mistakes", ""};
    for (const auto& c : cases)
        lines << c.statement;
    const QString script = folder.writeScript("mistakes.wf", lines);

    QProcessEnvironment trace;
    trace.insert("TARNEVIK_TRACE", "1");
    const ProgramResult result = RunProgram(folder.file("tarnevik_one"), {script}, 20000, trace);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);  // a script that runs ends with 0, whatever it did
    QStringList expected;
    int number = 3;
    for (const auto& c : cases) {
        const QString prefix = QStringLiteral("tarnevik: line %1: ").arg(number++);
        expected << prefix + c.statement;
        for (const QString& why : c.why)
            expected << prefix + why;
    }
    EXPECT_EQ(OwnLines(result.err), expected);
}

TEST_F(ScriptMode, TraceIsOffForZeroAndEmpty) {
    const QString script = folder.writeScript("quiet.wf", {"fiel.save \"x\",\"y\""});
    for (const char* value : {"0", ""}) {
        QProcessEnvironment env;
        env.insert("TARNEVIK_TRACE", value);
        const ProgramResult result = RunProgram(folder.file("tarnevik_one"), {script}, 20000, env);
        ASSERT_TRUE(result.finished);
        EXPECT_TRUE(OwnLines(result.err).isEmpty()) << value << ": " << result.err.constData();
    }
}

TEST_F(ScriptMode, ScriptFolderPrefixesAndRelativePaths) {
    folder.writeFile("work/data/notes.txt", "alpha\r\nbeta\r\n");
    folder.writeFile("work/top.txt", "top\r\n");
    const QString out = folder.file("prefix.txt");
    QStringList lines = {R"(file.read "_pfold_\notes.txt","2","b")",
                         R"(file.read "_ppfold_/top.txt","","t")"};
    lines << Save(out, "+?+,+?++(set.b+set.t)");
    folder.writeScript("work/data/run.wf", lines);
    // Started with a path relative to the current folder.
    QProcess process;
    process.setWorkingDirectory(folder.file("work"));
    process.start(folder.file("tarnevik_one"), {"data/run.wf"});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(folder.readFile("prefix.txt"), "beta,top\r\n");
}

TEST_F(ScriptMode, LoopsRunAndTheProgramGoesOnAfterThem) {
    const QString out = folder.file("loop.txt");
    QStringList lines = {"set.n \"3\"", "while.start \"count\",set.n"};
    lines << Save(out, "\"pass\"", "append") << "while.end";
    lines << Save(out, "\"after\"", "append");
    const ProgramResult result = Start({folder.writeScript("loop.wf", lines)});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(folder.readFile("loop.txt"), "pass\r\npass\r\npass\r\nafter\r\n");
}

TEST_F(ScriptMode, WaitsLastTheirLength) {
    const QString script =
        folder.writeScript("sleep.wf", {"time.sleep \"300\"", "time.sleep \"200\""});
    QElapsedTimer clock;
    clock.start();
    const ProgramResult result = Start({script});
    ASSERT_TRUE(result.finished);
    EXPECT_GE(clock.elapsed(), 500);
}

TEST_F(ScriptMode, JavaScriptComesFromTheEnginePluginOfTheProgramFolder) {
    QFile library(folder.file("lib.js"));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.write("function add(a,b){return a+b}\r\n");
    library.close();
    QStringList lines = {
        QStringLiteral("file.call_js \"%1\",\"add\",\"2_,_3\",\"sum\"").arg(folder.file("lib.js"))};
    lines << QStringLiteral("file.save \"%1\",\"sum\",\"append\"").arg(folder.file("sum.txt"));
    const QString script = folder.writeScript("js.wf", lines);

    // Without the plugin the value is "" and the run goes on.
    ProgramResult result = Start({script});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(folder.readFile("sum.txt"), "\r\n");

    folder.copyProgram("tarnevik_javascript.so");
    result = Start({script});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(folder.readFile("sum.txt"), "\r\n5\r\n");
}
