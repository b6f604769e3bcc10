// The workstation actions of the os word, through a recorder in place of the session
// runner: nothing here ever locks, blanks, logs off, shuts down or restarts the machine.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "engine/commands/commands.h"
#include "engine/script_error.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

// A recorder that writes "<argument count>:<arguments>" to its record file, but only once
// the test has created the "go" file (or after five seconds, so that it never stays).
class SessionRecorder {
public:
    SessionRecorder() {
        const QString script = dir_.filePath(QStringLiteral("recorder"));
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("#!/bin/sh\n"
                                  "i=0\n"
                                  "while [ ! -e '%1/go' ] && [ $i -lt 100 ]; do sleep 0.05; "
                                  "i=$((i+1)); done\n"
                                  "echo \"$#:$*\" >> '%1/record'\n")
                       .arg(dir_.path())
                       .toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("TARNEVIK_SESSION_RUNNER", script.toUtf8());
    }
    ~SessionRecorder() {
        release();
        qunsetenv("TARNEVIK_SESSION_RUNNER");
    }
    void release() {
        QFile go(dir_.filePath(QStringLiteral("go")));
        go.open(QIODevice::WriteOnly);
    }
    QStringList records() const {
        QFile file(dir_.filePath(QStringLiteral("record")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Waits for `count` records.
    QStringList waitFor(int count) {
        QElapsedTimer clock;
        clock.start();
        while (records().size() < count && clock.elapsed() < 10000)
            Settle(20);
        return records();
    }

private:
    QTemporaryDir dir_;
};

TEST(SessionTest, EachActionStartsTheRunnerWithItsWordAndTheRunGoesOn) {
    RecordingHost host;
    const struct {
        const char* statement;
        const char* word;
    } cases[] = {
        {"os.lock_screen", "lock"},    {"os.off_monitor", "monitor-off"}, {"os.log_off", "log-off"},
        {"os.shut_down", "shut-down"}, {"os.restart", "restart"},
    };
    for (const auto& c : cases) {
        SessionRecorder recorder;
        const engine::Variables vars =
            RunScript({QString::fromUtf8(c.statement), QStringLiteral("set.after \"ran\"")}, &host);
        // The run went on while the runner was still waiting for its go.
        EXPECT_EQ(vars.value(QStringLiteral("after")), QStringLiteral("ran")) << c.statement;
        EXPECT_TRUE(recorder.records().isEmpty()) << c.statement;
        recorder.release();
        EXPECT_EQ(recorder.waitFor(1),
                  QStringList{QStringLiteral("1:") + QString::fromUtf8(c.word)})
            << c.statement;
    }
    EXPECT_EQ(host.trayLoads, 1);  // only off_monitor loads the tray window
}

TEST(SessionTest, TheTrayWindowIsLoadedBeforeTheMonitorGoesOff) {
    RecordingHost host;
    SessionRecorder recorder;
    recorder.release();
    QStringList seenAtLoad{QStringLiteral("not called")};
    host.onLoadTray = [&] { seenAtLoad = recorder.records(); };
    RunScript({QStringLiteral("os.off_monitor")}, &host);
    EXPECT_EQ(recorder.waitFor(1), QStringList{QStringLiteral("1:monitor-off")});
    EXPECT_EQ(seenAtLoad, QStringList());
}

TEST(SessionTest, AShutdownCommandThatCannotStartFailsItsStatement) {
    RecordingHost host;
    engine::RunContext run(host);
    qputenv("TARNEVIK_SESSION_RUNNER", "/nonexistent/session-runner");
    for (const char* sub : {"log_off", "shut_down", "restart"}) {
        EXPECT_THROW(engine::RunOsCommand(run, QString::fromUtf8(sub), QString()),
                     engine::ScriptError)
            << sub;
    }
    EXPECT_NO_THROW(engine::RunOsCommand(run, QStringLiteral("lock_screen"), QString()));
    EXPECT_NO_THROW(engine::RunOsCommand(run, QStringLiteral("off_monitor"), QString()));
    qunsetenv("TARNEVIK_SESSION_RUNNER");
}

TEST(SessionTest, OtherSubCommandsDoNothing) {
    SessionRecorder recorder;
    recorder.release();
    RunScript({QStringLiteral("os.Lock_screen"), QStringLiteral("os.shutdown"),
               QStringLiteral("os"), QStringLiteral("os.reboot")});
    Settle(300);
    EXPECT_EQ(recorder.records(), QStringList());
}

}  // namespace
}  // namespace desktoptest
