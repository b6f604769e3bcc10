// tarnevik_one started with a script on its command line, from a temporary program folder,
// observed through the files its scripts save.
#include <gtest/gtest.h>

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

    // Only ".wf", exact case, is loaded; other command lines end the process at once.
    for (const QStringList& args : {QStringList{upper}, QStringList{other}, QStringList{"\""},
                                    QStringList{folder.file("missing.wf")}}) {
        const ProgramResult result = Start(args);
        EXPECT_TRUE(result.finished) << args.join(' ').toStdString();
        EXPECT_EQ(result.exitCode, 0);
    }
    EXPECT_FALSE(folder.exists("upper_out.txt"));
    EXPECT_FALSE(folder.exists("other_out.txt"));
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
