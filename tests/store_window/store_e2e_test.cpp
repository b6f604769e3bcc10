// tarnevik_one as a process: the web engine stays out of both start-ups, and file.call in
// script mode shows the page that a real sender program puts on the clipboard.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTest>

#include "tests/support/program_folder_fixture.h"

namespace {

// Runs tarnevik_one as a separate process from a temporary program folder that holds the program,
// the web view plugin and an empty load config. The tests look at the process from outside: its
// mapped files under /proc, its standard error, and its window and clipboard through X tools.
class StoreProcess : public ::testing::Test {
protected:
    void SetUp() override {
        folder.copyProgram("tarnevik_one");
        folder.copyProgram("tarnevik_webview.so");
        folder.writeFile("config/load/config.txt", "");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The engine runs without its sandbox and without the GPU, as in the in-process fixture,
        // so that it can start under the same test conditions.
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        env.insert("TARNEVIK_TRACE", "1");
        // Both maker hosts point at a loopback address that no fixture here serves, so the process
        // reaches no outside server.
        env.insert("TARNEVIK_WEB_HOST", "127.0.0.1:9");
        env.insert("TARNEVIK_DOWNLOAD_HOST", "127.0.0.1:9");
        program.setProcessEnvironment(env);
        // Separate channels keep standard error readable on its own, where the first test looks
        // for its start-up line.
        program.setProcessChannelMode(QProcess::SeparateChannels);
    }
    void TearDown() override {
        // A test that fails partway leaves the program running; it is killed here and waited on
        // for up to 5 s.
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    void Start(const QStringList& arguments) {
        program.start(folder.file("tarnevik_one"), arguments);
        ASSERT_TRUE(program.waitForStarted(10000));
    }
    // The libraries mapped into the running program.
    QByteArray Maps() {
        // /proc/<pid>/maps lists every file mapped into the process, shared libraries included. An
        // unreadable file gives an empty array, so the tests check for emptiness first and do not
        // read an empty result as "no web engine".
        QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
        return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
    }
    bool WebEngineLoaded() {
        const QByteArray maps = Maps();
        // Either the Qt WebEngine libraries or the program's own view plugin counts as a loaded
        // engine.
        return maps.contains("WebEngine") || maps.contains("tarnevik_webview");
    }
    // Runs a helper tool for up to 5 s and returns its trimmed standard output; a tool that prints
    // nothing or fails to start gives an empty string.
    static QString Run(const QString& tool, const QStringList& arguments) {
        QProcess process;
        process.start(tool, arguments);
        process.waitForFinished(5000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    testsupport::TempProgramFolder folder;
    QProcess program;
};

TEST_F(StoreProcess, NeitherStartUpLoadsTheWebEngine) {
    // Launcher mode, up to its focused keyword box.
    Start({});
    QByteArray err;
    // Standard error is polled in 50 ms slices and gathered into one buffer, so a marker split
    // across two reads is still found.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            program.waitForReadyRead(50);
            err += program.readAllStandardError();
            return err.contains("keyword box focused");
        },
        20000));
    EXPECT_FALSE(Maps().isEmpty());
    EXPECT_FALSE(WebEngineLoaded());
    program.kill();
    program.waitForFinished(5000);

    // Script mode, paused at a tip after its first line.
    const QString mark = folder.file("reached");
    const QString script = folder.writeScript(
        "s.wf",
        {"set.x \"1\"", QStringLiteral("file.save \"%1\",\"x\"").arg(mark), "os.tips \"wait\""});
    Start({script});
    // The mark file is written by the script's second line, so its existence shows the run got
    // that far. The 300 ms wait lets the tip show before the maps are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(mark); }, 20000));
    QTest::qWait(300);
    EXPECT_FALSE(Maps().isEmpty());
    EXPECT_FALSE(WebEngineLoaded());
}

TEST_F(StoreProcess, FileCallInScriptModeShowsThePageTheSenderPutsOnTheClipboard) {
    const QString sender = folder.file("sender");
    // The sender waits 1 s, puts a marker page on the clipboard with xclip, then touches
    // "<sender>.done", so the test knows when the clipboard was written.
    folder.writeFile("sender",
                     "#!/bin/sh\nsleep 1\nprintf '##tarnevik:send##<p>from the sender</p>' | "
                     "xclip -selection clipboard\ntouch \"$0.done\"\n");
    QFile::setPermissions(sender, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString script = folder.writeScript(
        "s.wf", {QStringLiteral("file.call \"%1\",\"\",\"html\",\"400:300\"").arg(sender),
                 "os.tips \"waiting for the page\""});
    Start({script});

    QString window;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Only visible windows whose title is exactly "Tarnevik Run"; xdotool prints one
            // window id per line, and the first one is used below.
            window = Run("xdotool", {"search", "--onlyvisible", "--name", "^Tarnevik Run$"});
            return !window.isEmpty();
        },
        20000));
    // Unlike the two plain start-ups, file.call in html mode does bring the engine in.
    EXPECT_TRUE(WebEngineLoaded());
    // The sender's marker text is taken off the clipboard once the page is in the view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(sender + ".done"); }, 20000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return Run("xclip", {"-selection", "clipboard", "-o"}).isEmpty();
        },
        20000))
        << "state " << program.state() << ": " << program.readAllStandardError().toStdString();
    const QString geometry = Run("xdotool", {"getwindowgeometry", window.split('\n').first()});
    // 438x358 is the window for a 400:300 request: the view becomes 425x325, and the frame adds 13
    // by 33 pixels, as the in-process page channel test also asserts.
    EXPECT_TRUE(geometry.contains("Geometry: 438x358")) << geometry.toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);  // the tip still holds the run
}

}  // namespace
