/*
 * Tests file.open and file.call through RunFileCommand. The fixture makes a temporary folder the
 * program folder and names the running workflow demo, so _pfold_ in a path means config/apps/demo
 * under it; a recorder installed there as tool shows which program started. StoreHost stands in
 * for the host and logs each store-window request as text, so tests can compare the prepare and
 * show calls. When TARNEVIK_OPEN_RUNNER is set, documents and URLs go through a recorded runner as
 * well.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/commands/commands.h"
#include "engine/host.h"
#include "engine/run_context.h"
#include "platform/program_folder.h"
#include "tests/opener/recorder.h"

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral("|")).toStdString() << ']';
}

namespace {

// Records what file.call asks of the store window.
class StoreHost : public engine::EngineHost {
public:
    // An absent side is written as -, so "prepare - 325" means no width and a height of 325.
    void prepareStorePageView(std::optional<int> width, std::optional<int> height) override {
        calls << QStringLiteral("prepare %1 %2")
                     .arg(width ? QString::number(*width) : QStringLiteral("-"))
                     .arg(height ? QString::number(*height) : QStringLiteral("-"));
    }
    void showStoreLoading() override { calls << QStringLiteral("show"); }
    // In the order the requests arrive; each case clears it before running.
    QStringList calls;
};

class FileOpenCall : public ::testing::Test {
protected:
    void SetUp() override {
        // The running workflow "demo": _pfold_ is its folder.
        platform::SetProgramFolderForTesting(dir_.path());
        run.workflowName = QStringLiteral("demo");
        tool_ = recorder_.install(dir_.filePath(QStringLiteral("config/apps/demo/tool")));
    }
    void TearDown() override {
        platform::SetProgramFolderForTesting(QString());
        // OpenHandsDocumentsToTheDesktop sets this variable; without unsetting it, later tests in
        // the same process would start through its runner.
        qunsetenv("TARNEVIK_OPEN_RUNNER");
    }

    void File(const char* sub, const char* args) {
        // Passes the sub-command and arguments as typed, so the tests cover the handler's own
        // lowering and field parsing.
        engine::RunFileCommand(run, QString::fromUtf8(sub), QString::fromUtf8(args));
    }

    QTemporaryDir dir_;
    testopener::Recorder recorder_;
    // Declared before run, which holds a reference to it, so it is built first.
    StoreHost host_;
    // The context of the file commands: what they ask of the store window goes to host_.
    engine::RunContext run{host_};
    QString tool_;
};

// Empty, hide, min, max and 7 all start the tool with the parameters split on spaces. The first
// case shows that _pfold_\tool with a backslash reaches the same program as _pfold_/tool.
TEST_F(FileOpenCall, OpenStartsWithEveryShowModeThatIsANumber) {
    for (const char* args :
         {"\"_pfold_\\tool\",\"-x y\",\"\"", "\"_pfold_/tool\",\"-x y\",\"hide\"",
          "\"_pfold_/tool\",\"-x y\",\"min\"", "\"_pfold_/tool\",\"-x y\",\"max\"",
          "\"_pfold_/tool\",\"-x y\",\"7\""}) {
        File("open", args);
        EXPECT_EQ(recorder_.next(), (QStringList{tool_, "-x", "y"})) << args;
    }
    File("Open", "\"_pfold_/tool\",\"\"");  // sub-command lowered; missing show field is ""
    EXPECT_EQ(recorder_.next(), QStringList{tool_});
}

TEST_F(FileOpenCall, OpenSkipsTheStart) {
    // Each call here starts nothing: a show text that is no number, an empty path, a path that
    // does not exist, and the close sub-command.
    File("open", "\"_pfold_/tool\",\"\",\"big\"");  // a show text that is no number
    File("open", "\"\",\"\",\"\"");
    File("open", "\"_pfold_/missing\",\"\",\"\"");
    File("close", "\"_pfold_/tool\",\"\",\"\"");
    EXPECT_TRUE(recorder_.noneWithin(300));
}

TEST_F(FileOpenCall, OpenHandsDocumentsToTheDesktop) {
    const QString runner = recorder_.install(dir_.filePath(QStringLiteral("runner")));
    qputenv("TARNEVIK_OPEN_RUNNER", runner.toLocal8Bit());
    // The document must exist, or the open starts nothing, as with the missing path in
    // OpenSkipsTheStart.
    QFile(dir_.filePath(QStringLiteral("config/apps/demo/a.txt"))).open(QIODevice::WriteOnly);
    File("open", "\"_pfold_\\a.txt\",\"\",\"max\"");
    EXPECT_EQ(
        recorder_.next(),
        (QStringList{runner, "xdg-open", dir_.filePath(QStringLiteral("config/apps/demo/a.txt"))}));
    // A URL also goes to xdg-open, and the show mode max in the earlier call did not change the
    // route.
    File("open", "\"https://example.org/\",\"\",\"\"");
    EXPECT_EQ(recorder_.next(), (QStringList{runner, "xdg-open", "https://example.org/"}));
}

TEST_F(FileOpenCall, CallSizesBlanksStartsAndShows) {
    // With html as the third field, each side of w:h gets 25 added, so 400:300 gives 425 325 and a
    // lone 400 serves both sides. A side that is not a positive number is absent, and 12.5 still
    // gives 38. With an empty third field only show is asked for, and the tool starts with p every
    // time.
    const struct {
        const char* args;
        QStringList calls;
    } cases[] = {
        {"\"_pfold_/tool\",\"p\",\"html\",\"400:300\"", {"prepare 425 325", "show"}},
        {"\"_pfold_/tool\",\"p\",\"html\",\"400\"", {"prepare 425 425", "show"}},
        {"\"_pfold_/tool\",\"p\",\"html\",\"x:300\"", {"prepare - 325", "show"}},
        {"\"_pfold_/tool\",\"p\",\"html\",\"400:\"", {"prepare 425 -", "show"}},
        {"\"_pfold_/tool\",\"p\",\"html\",\"-30:12.5\"", {"prepare - 38", "show"}},
        {"\"_pfold_/tool\",\"p\",\"html\",\"\"", {"prepare - -", "show"}},
        {"\"_pfold_/tool\",\"p\",\"\",\"400:300\"", {"show"}},  // keeps size and page
    };
    for (const auto& c : cases) {
        host_.calls.clear();
        File("call", c.args);
        EXPECT_EQ(host_.calls, c.calls) << c.args;
        EXPECT_EQ(recorder_.next(), (QStringList{tool_, "p"})) << c.args;
    }
}

// Prepare and show do not depend on the program existing; 10:10 gives 35 35 while nothing starts.
TEST_F(FileOpenCall, CallShowsTheLoadingPanelEvenWithoutAProgram) {
    File("call", "\"_pfold_/missing\",\"\",\"html\",\"10:10\"");
    EXPECT_EQ(host_.calls, (QStringList{"prepare 35 35", "show"}));
    EXPECT_TRUE(recorder_.noneWithin(200));
}

}  // namespace
