/*
 * Tests platform::OpenCommandFor, which turns a target and its parameter text into the argument
 * list to start, and OpenWithShell and StartDetached, which start it. Programs get the parameters
 * split on spaces, with double quotes grouping words. Documents, folders and URLs go to xdg-open,
 * .desktop files to gio launch, and targets that resolve to nothing give an empty list. With
 * TARNEVIK_OPEN_RUNNER set, every start runs the runner with the intended arguments after it,
 * which the recorder makes visible.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "platform/opener.h"
#include "tests/opener/recorder.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral("|")).toStdString() << ']';
}

namespace {

using platform::OpenCommandFor;

class Opener : public ::testing::Test {
protected:
    // Cleared here as well, so a value left in the environment cannot route these starts through a
    // runner.
    void SetUp() override { qunsetenv("TARNEVIK_OPEN_RUNNER"); }
    void TearDown() override { qunsetenv("TARNEVIK_OPEN_RUNNER"); }

    // Creates an empty file in dir_ and returns its full path; the file closes when file leaves
    // scope.
    QString touch(const QString& name) {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }

    QTemporaryDir dir_;
    testopener::Recorder recorder_;
};

TEST_F(Opener, ChoosesHowToOpen) {
    const QString tool = recorder_.install(dir_.filePath(QStringLiteral("tool")));
    const QString doc = touch(QStringLiteral("notes.txt"));
    const QString entry = touch(QStringLiteral("app.desktop"));
    // Expected lists hold the absolute path found on PATH, so OpenCommandFor must resolve bare
    // names the same way.
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    const QString xdg = QStringLiteral("xdg-open");
    // Parameters are dropped for documents. A trailing .exe is removed and the rest looked up
    // again, both as a path and on PATH.
    const struct {
        QString target, params;
        QStringList command;
    } cases[] = {
        {tool, QStringLiteral("a \"b c\" d"), {tool, "a", "b c", "d"}},
        {tool + QStringLiteral(".exe"), QString(), {tool}},               // x.exe stands for x
        {QStringLiteral("sh"), QStringLiteral("-c x"), {sh, "-c", "x"}},  // found on PATH
        {QStringLiteral("sh.exe"), QString(), {sh}},
        {doc, QStringLiteral("ignored"), {xdg, doc}},
        {dir_.path(), QString(), {xdg, dir_.path()}},
        {entry, QString(), {"gio", "launch", entry}},
        {QStringLiteral("https://example.org/a?b=c"),
         QString(),
         {xdg, "https://example.org/a?b=c"}},
        {QStringLiteral("mailto:someone@example.org"),
         QString(),
         {xdg, "mailto:someone@example.org"}},
        {QString(), QString(), {}},
        {QStringLiteral("C:/no/such.txt"), QString(), {}},  // a drive letter is no address
        {dir_.filePath(QStringLiteral("missing.txt")), QString(), {}},
        {QStringLiteral("no-such-program-anywhere"), QString(), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpenCommandFor(c.target, c.params), c.command) << c.target.toStdString();
    }
}

TEST_F(Opener, ParametersReachTheProgramLiterally) {
    const QString tool = recorder_.install(dir_.filePath(QStringLiteral("tool")));
    ASSERT_TRUE(platform::OpenWithShell(tool, QStringLiteral("; touch x $(id) \"a|b\" '*'")));
    // Each word arrives as its own argument unchanged, single quotes included, so the text never
    // reaches a shell.
    EXPECT_EQ(recorder_.next(), (QStringList{tool, ";", "touch", "x", "$(id)", "a|b", "'*'"}));
    // No file x appears in the working directory, confirming that the touch in the parameters was
    // not run.
    EXPECT_FALSE(QFile::exists(QStringLiteral("x")));
}

TEST_F(Opener, RunnerStandsInForEveryStart) {
    const QString runner = recorder_.install(dir_.filePath(QStringLiteral("runner")));
    qputenv("TARNEVIK_OPEN_RUNNER", runner.toLocal8Bit());
    const QString doc = touch(QStringLiteral("notes.txt"));
    // The runner wraps both OpenWithShell and StartDetached, putting the intended command after
    // its own path.
    ASSERT_TRUE(platform::OpenWithShell(doc, QString()));
    EXPECT_EQ(recorder_.next(), (QStringList{runner, "xdg-open", doc}));
    ASSERT_TRUE(platform::StartDetached(QStringLiteral("/opt/x/browser"), {QStringLiteral("a b")}));
    EXPECT_EQ(recorder_.next(), (QStringList{runner, "/opt/x/browser", "a b"}));
    // A failed open returns false and starts nothing, not even the runner.
    EXPECT_FALSE(platform::OpenWithShell(dir_.filePath(QStringLiteral("missing")), QString()));
    EXPECT_TRUE(recorder_.noneWithin(200));
}

}  // namespace
