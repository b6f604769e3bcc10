/*
 * Tests that the webbox, print and net download commands start the browser or download program
 * with one joined command line. The fixture makes folder_ the program folder and installs
 * recorders where the browser and download programs live inside it. Each start then leaves a
 * record that recorder_.next() returns as the program path followed by its arguments. Each test
 * calls a command handler through run, which is bound to host_, and compares the records in the
 * order the starts happen.
 */
#include <gtest/gtest.h>

#include "engine/commands/commands.h"
#include "engine/engine.h"
#include "engine/host.h"
#include "engine/script_error.h"
#include "platform/program_folder.h"
#include "tests/opener/recorder.h"
#include "tests/support/program_folder_fixture.h"

// Lets gtest print a mismatched QStringList as its items joined by | inside brackets.
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral("|")).toStdString() << ']';
}

namespace {

// The browser and download programs are recorders placed where the real ones live.
class ProgramStarts : public ::testing::Test {
protected:
    // Both recorders are the same script, so a record tells them apart only by the path it was
    // started as, kept in browser_ and download_.
    void SetUp() override {
        platform::SetProgramFolderForTesting(folder_.path());
        browser_ =
            recorder_.install(folder_.file(QStringLiteral("config/module/net/browser/browser")));
        download_ =
            recorder_.install(folder_.file(QStringLiteral("config/module/download/download")));
    }
    // Clears the program folder so later tests do not resolve paths into this fixture's folder.
    void TearDown() override { platform::SetProgramFolderForTesting(QString()); }

    testsupport::TempProgramFolder folder_;
    testopener::Recorder recorder_;
    engine::EngineHost host_;
    // Declared after host_, and members are built in declaration order, so host_ exists when run
    // binds to it.
    engine::RunContext run{host_};
    QString browser_, download_;
};

TEST_F(ProgramStarts, WebboxAndPrintPassOneCommandLine) {
    // Each case gives the handler, the sub-command, the argument text in script syntax, and the
    // one argument the browser must receive. The second case shows webbox ignores the
    // sub-command's case. html with one field repeats it, so "x" gives x|||x. Escaped quotes
    // inside a field pass through unchanged.
    const struct {
        engine::CommandHandler handler;
        const char* sub;
        const char* args;
        const char* line;
    } cases[] = {
        {engine::RunWebboxCommand, "url", "\"page\",\"400:300\"",
         "_tarnevik_url_|||page|||400:300"},
        {engine::RunWebboxCommand, "URL", "\"page\",\"400:300\"",
         "_tarnevik_url_|||page|||400:300"},
        {engine::RunWebboxCommand, "html", "\"x\"", "_tarnevik_html_|||x|||x"},
        {engine::RunWebboxCommand, "html", "\"<b a=\\\"1\\\">\",\" \"",
         "_tarnevik_html_|||<b a=\\\"1\\\">||| "},
        {engine::RunPrintCommand, "html", "\"a\",\"b\"", "a|||b"},
    };
    for (const auto& c : cases) {
        c.handler(run, QString::fromUtf8(c.sub), QString::fromUtf8(c.args));
        // The browser gets exactly one argument: the fields joined by |||, so page and 400:300
        // arrive as one word, not two.
        EXPECT_EQ(recorder_.next(), (QStringList{browser_, QString::fromUtf8(c.line)})) << c.args;
    }
}

// Print ignores HTML in capitals, and webbox ignores show.
TEST_F(ProgramStarts, OtherSubCommandsStartNothing) {
    engine::RunPrintCommand(run, QStringLiteral("HTML"), QStringLiteral("\"a\",\"b\""));
    engine::RunWebboxCommand(run, QStringLiteral("show"), QStringLiteral("\"a\",\"b\""));
    // A field that cannot be evaluated fails the statement before anything starts.
    EXPECT_THROW(engine::RunWebboxCommand(run, QStringLiteral("url"), QStringLiteral("\",\"b\"")),
                 engine::ScriptError);
    // noneWithin waits 300 ms before it looks, so a late start from any of the three calls would
    // still be caught.
    EXPECT_TRUE(recorder_.noneWithin(300));
}

TEST_F(ProgramStarts, DownloadCommandLine) {
    // The folder used when the second field is empty.
    const QString tmp = folder_.path() + QStringLiteral("/config/module/download/tmp");
    // Download joins URL, folder, file name and the fourth field with @@@. An empty name becomes
    // the URL's last path part.
    const struct {
        const char* args;
        QString line;
    } cases[] = {
        {"\"http://h/files/pack.wfp\",\"\",\"\",\"\"",
         "http://h/files/pack.wfp@@@" + tmp + "@@@pack.wfp@@@"},
        {"\"http:\\\\h\\get?id=7\",\"\",\"\",\"1\"",  // "\" rewritten, query kept in the name
         "http://h/get?id=7@@@" + tmp + "@@@get?id=7@@@1"},
        {"\"http://h/p.wfp\",\"/d\",\"n.wfp\",\"f\"", "http://h/p.wfp@@@/d@@@n.wfp@@@f"},
    };
    for (const auto& c : cases) {
        engine::RunNetCommand(run, QStringLiteral("download"), QString::fromUtf8(c.args));
        EXPECT_EQ(recorder_.next(), (QStringList{download_, c.line})) << c.args;
    }
}

}  // namespace
