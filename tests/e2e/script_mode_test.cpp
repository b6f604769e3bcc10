// tarnevik_one started with a script on its command line, from a temporary program folder,
// observed through the files its scripts save.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <sys/stat.h>

#include "tests/search/cut_bmp.h"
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
    // with the reason, in one line, and the status is 1. The empty name ends the same way:
    // it does not start the launcher.
    QDir(folder.path()).mkpath("folder.wf");
    const struct {
        QStringList args;
        QString message;
    } cannotRun[] = {
        {{""}, "tarnevik_one: cannot run : no script file is named"},
        {{"\"\""}, "tarnevik_one: cannot run : no script file is named"},
        {{upper},
         "tarnevik_one: cannot run " + upper + ": the name of a script file ends in \".wf\""},
        {{other},
         "tarnevik_one: cannot run " + other + ": the name of a script file ends in \".wf\""},
        {{"\""}, "tarnevik_one: cannot run : no script file is named"},
        {{folder.file("missing.wf")},
         "tarnevik_one: cannot run " + folder.file("missing.wf") + ": No such file or directory"},
        {{folder.file("folder.wf")},
         "tarnevik_one: cannot run " + folder.file("folder.wf") + ": a folder"},
    };
    // The script is checked before the display is needed: without one it is named too.
    for (const bool display : {true, false}) {
        SCOPED_TRACE(display ? "with a display" : "without a display");
        QProcessEnvironment env;
        if (!display)
            env.insert("DISPLAY", "");
        for (const auto& c : cannotRun) {
            const ProgramResult result =
                RunProgram(folder.file("tarnevik_one"), c.args, 20000, env);
            ASSERT_TRUE(result.finished) << c.args.join(' ').toStdString();
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(OwnLines(result.err), QStringList{c.message});
            EXPECT_TRUE(result.out.isEmpty());
        }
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
        // An escaped comma shows as the script wrote it.
        {"set.line a_,_b", {"note: the bare word a_,_b is an empty text " + bareHint}},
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

// A long value (a page or a file read into a variable) shows its start and its end only,
// in the statement and in the reason.
TEST_F(ScriptMode, TraceCutsLongValues) {
    const QString value = "start" + QString(5000, u'x') + "end";
    const QString script =
        folder.writeScript("long.wf", {"set.long \"" + value + '"', "time.sleep set.long"});
    QProcessEnvironment trace;
    trace.insert("TARNEVIK_TRACE", "1");
    const ProgramResult result = RunProgram(folder.file("tarnevik_one"), {script}, 20000, trace);
    ASSERT_TRUE(result.finished);
    const QStringList lines = OwnLines(result.err);
    ASSERT_EQ(lines.size(), 3);
    const struct {
        QString start;
        QString end;
    } expected[] = {
        {"tarnevik: line 1: set.long \"startxxx", "xxxend\""},
        {"tarnevik: line 2: time.sleep set.long", "time.sleep set.long"},
        {"tarnevik: line 2: failed: [clsWaitableTimer.Wait]Type mismatch: \"startxxx",
         "xxxend\" is no number"},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(lines[i].startsWith(expected[i].start)) << lines[i].left(100).toStdString();
        EXPECT_TRUE(lines[i].endsWith(expected[i].end)) << lines[i].right(100).toStdString();
        EXPECT_LT(lines[i].size(), 500);
    }
    EXPECT_TRUE(lines[0].contains("characters left out"));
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

// Each area traces through a logging category of its own: QT_LOGGING_RULES switches one on
// alone, TARNEVIK_TRACE all of them. The X error of a request on a window that does not
// exist names the request.
TEST_F(ScriptMode, LoggingRulesSwitchTheTraceOnByArea) {
    const QString mistake = "fiel.save \"x\",\"y\"";
    // No client has an id this high, so no window has it.
    const QString noWindow = "window.get \"window_left\",\"536870911\",\"left\"";
    const QString script = folder.writeScript("areas.wf", {mistake, noWindow});
    const QStringList engine = {"tarnevik: line 1: " + mistake,
                                "tarnevik: line 1: did nothing: unknown word \"fiel\"",
                                "tarnevik: line 2: " + noWindow};
    const QString x11 =
        "tarnevik: X_GetWindowAttributes failed: BadWindow (invalid Window parameter)";
    const struct {
        const char* variable;
        const char* value;
        QStringList expected;
    } cases[] = {
        {"QT_LOGGING_RULES", "tarnevik.engine.debug=true", engine},
        {"QT_LOGGING_RULES", "tarnevik.x11.debug=true", {x11}},
        {"TARNEVIK_TRACE", "1", engine + QStringList{x11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        QProcessEnvironment env;
        env.insert(c.variable, c.value);
        const ProgramResult result = RunProgram(folder.file("tarnevik_one"), {script}, 20000, env);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(OwnLines(result.err), c.expected);
    }
}

// A picture larger than the screen fails its statement from its header, and the trace says
// why; the run goes on with the next line.
TEST_F(ScriptMode, APictureLargerThanTheScreenFailsItsStatement) {
    folder.writeFile("large.bmp", searchtest::CutBmp(8000, 4000));
    const QString find = QStringLiteral(R"(os.find_pic "%1","0:0:100:100","","get_xy")")
                             .arg(folder.file("large.bmp"));
    const QStringList save = Save(folder.file("out.txt"), "\"after\"");
    const QString script = folder.writeScript("large.wf", QStringList{find} + save);
    QProcessEnvironment trace;
    trace.insert("TARNEVIK_TRACE", "1");
    const ProgramResult result = RunProgram(folder.file("tarnevik_one"), {script}, 20000, trace);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    const QStringList expected = {
        "tarnevik: line 1: " + find,
        "tarnevik: line 1: failed: The picture " + folder.file("large.bmp") +
            " is 8000 x 4000 pixels, larger than the screen 1920 x 1080",
        "tarnevik: line 2: " + save[0],
        "tarnevik: line 3: " + save[1],
    };
    EXPECT_EQ(OwnLines(result.err), expected);
    EXPECT_EQ(folder.readFile("out.txt"), "after\r\n");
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

TEST_F(ScriptMode, JavaScriptComesFromTheHelperOfTheProgramFolder) {
    QFile library(folder.file("lib.js"));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.write("function add(a,b){return a+b}\r\n");
    library.close();
    QStringList lines = {
        QStringLiteral("file.call_js \"%1\",\"add\",\"2_,_3\",\"sum\"").arg(folder.file("lib.js"))};
    lines << QStringLiteral("file.save \"%1\",\"sum\",\"append\"").arg(folder.file("sum.txt"));
    const QString script = folder.writeScript("js.wf", lines);

    // Without the helper the value is "" and the run goes on.
    ProgramResult result = Start({script});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(folder.readFile("sum.txt"), "\r\n");

    folder.copyProgram("tarnevik_javascript");
    result = Start({script});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(folder.readFile("sum.txt"), "\r\n5\r\n");
}

namespace {

// A path as a script written on Windows names it: every "/" written "\".
QString Backslashed(QString path) {
    return path.replace(u'/', u'\\');
}

bool WaitForFile(const TempProgramFolder& folder, const QString& relative, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (folder.readFile(relative).isEmpty()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

}  // namespace

// Every file command takes "\" as the folder separator, so a script written on Windows
// reads back what it saved, loads its JavaScript and opens its documents unchanged.
TEST_F(ScriptMode, BackslashPathsWorkInEveryFileCommand) {
    folder.copyProgram("tarnevik_javascript");
    folder.writeFile("win/fs2/lib.js", "function add(a,b){return a+b}\r\n");
    folder.writeFile("win/fs2/doc.txt", "a document\r\n");
    folder.writeFile("win/fs2/sub/.keep", "");
    folder.writeFile("runner", "#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/opened.txt\"\n");
    QFile::setPermissions(folder.file("runner"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString win = Backslashed(folder.file("win"));
    const QString out = win + QStringLiteral("\\out.txt");
    const struct {
        const char* statement;  // %1: the script's folder written with "\"
        const char* stored;     // the value of v written to out.txt; nullptr: nothing stored
    } rows[] = {
        {R"(file.save "%1\fs2\sub\b.txt","t","")", nullptr},
        {R"(file.save "%1\fs2\sub\c.txt","t","append")", nullptr},
        {R"(file.read "%1\fs2\sub\b.txt","","v")", "saved"},
        {R"(file.read "_pfold_\fs2\sub\c.txt","1","v")", "saved"},
        {R"(file.read "_pfold_\fs2\sub\b.txt","r","v")", "saved\r\n"},
        {R"(file.call_js "%1\fs2\lib.js","add","1_,_2","v")", "3"},
        {R"(file.call_js "_pfold_\fs2\lib.js","add","3_,_4","v")", "7"},
        {R"(file.open "_pfold_\fs2\doc.txt","","")", nullptr},
        {R"(file.open "%1\fs2\doc.txt","","")", nullptr},
    };
    QStringList lines = {QStringLiteral("set.t \"saved\"")};
    QByteArray expected;
    for (const auto& row : rows) {
        lines << QString::fromUtf8(row.statement).arg(win);
        if (row.stored) {
            lines << QStringLiteral("file.save \"%1\",\"v\",\"append\"").arg(out)
                  << QStringLiteral("set.v \"\"");
            expected += QByteArray(row.stored) + "\r\n";
        }
    }
    const QString script = folder.writeScript("win/run.wf", lines);
    QProcessEnvironment env;
    env.insert(QStringLiteral("TARNEVIK_OPEN_RUNNER"), folder.file("runner"));
    const ProgramResult result = RunProgram(folder.file("tarnevik_one"), {script}, 20000, env);
    ASSERT_TRUE(result.finished);

    EXPECT_EQ(folder.readFile("win/fs2/sub/b.txt"), "saved\r\n");
    EXPECT_EQ(folder.readFile("win/fs2/sub/c.txt"), "saved\r\n");
    EXPECT_EQ(folder.readFile("win/out.txt"), expected);
    // Nothing was written under a name holding "\".
    QDirIterator all(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    while (all.hasNext())
        EXPECT_FALSE(all.next().contains(u'\\')) << all.filePath().toStdString();
    // Both opens handed the document to the desktop by its "/" path.
    const QByteArray opened = "xdg-open " + folder.file("win/fs2/doc.txt").toUtf8() + "\n";
    ASSERT_TRUE(WaitForFile(folder, "opened.txt", 10000));
    QElapsedTimer clock;
    clock.start();
    while (folder.readFile("opened.txt") != opened + opened && clock.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(folder.readFile("opened.txt"), opened + opened);
}

// A legacy (GB18030) text file is appended to and replaced by file.save in GB18030, so a
// later file.read reads back every line as it was written; a UTF-8 file stays UTF-8.
TEST_F(ScriptMode, FileSaveKeepsTheEncodingOfTheFile) {
    const QByteArray legacy = "\xbe\xc9\xb5\xc4\r\n";  // "旧的" in GB18030
    const QByteArray gbNew = "\xd0\xc2\xb5\xc4\r\n";   // "新的"
    const QByteArray utf8New = "\xe6\x96\xb0\xe7\x9a\x84\r\n";
    const struct {
        const char* name;
        QByteArray before;
        const char* mode;
        QByteArray after;
        const char* readBack;  // file.read with mode "r"
    } cases[] = {
        {"legacy append", legacy, "append", legacy + gbNew, "旧的\r\n新的\r\n"},
        {"legacy overwrite", legacy, "", gbNew, "新的\r\n"},
        {"utf-8 append", "old\r\n", "append", "old\r\n" + utf8New, "old\r\n新的\r\n"},
        {"new file", QByteArray(), "append", utf8New, "新的\r\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString file = QStringLiteral("enc%1.txt").arg(++n);
        if (!c.before.isNull())
            folder.writeFile(file, c.before);
        QStringList lines = {QStringLiteral("set.t \"新的\"")};
        lines << QStringLiteral("file.save \"%1\",\"t\",\"%2\"").arg(folder.file(file), c.mode);
        lines << QStringLiteral("file.read \"%1\",\"r\",\"back\"").arg(folder.file(file));
        lines << QStringLiteral("file.save \"%1\",\"back\",\"\"").arg(folder.file(file + ".back"));
        ASSERT_TRUE(Start({folder.writeScript(file + ".wf", lines)}).finished) << c.name;
        EXPECT_EQ(folder.readFile(file).toHex(), c.after.toHex()) << c.name;
        EXPECT_EQ(QString::fromUtf8(folder.readFile(file + ".back")),
                  QString::fromUtf8(c.readBack) + QStringLiteral("\r\n"))
            << c.name;
    }
}

// A script that names a FIFO or a folder runs nothing and ends as a script that cannot be
// run: it is never read, so it can neither block the program nor fill its memory.
TEST_F(ScriptMode, AScriptThatIsNoRegularFileEnds) {
    const QString fifo = folder.file("pipe.wf");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(folder.file("folder.wf"));
    for (const QString& script : {fifo, folder.file("folder.wf")}) {
        const ProgramResult result = Start({script}, 20000);
        EXPECT_TRUE(result.finished) << script.toStdString();
        EXPECT_EQ(result.exitCode, 1) << script.toStdString();
    }
}
