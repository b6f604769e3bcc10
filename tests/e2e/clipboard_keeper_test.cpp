// The clipboard after tarnevik_one ends in script mode, with no clipboard manager running:
// tarnevik_clipboard from the program folder keeps what the program owned, read here with
// xclip from another process, and ends once another program copies something.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>

#include <signal.h>

#include "tests/desktop/desktop_fixture.h"
#include "tests/support/program_folder_fixture.h"

namespace {

using desktoptest::OfferClipboard;
using desktoptest::Peer;
using desktoptest::ReadClipboard;
using testsupport::TempProgramFolder;

class ClipboardKeeper : public ::testing::Test {
protected:
    void SetUp() override {
        folder.copyProgram("tarnevik_one");
        folder.copyProgram("tarnevik_clipboard");
    }
    // Ends the keepers of this program folder and waits until they are gone, so that the
    // next test's reads never go to a keeper that is being ended.
    void TearDown() override { endKeepers(); }

    void endKeepers() const {
        for (qint64 pid : keepers())
            kill(pid_t(pid), SIGTERM);
        QElapsedTimer clock;
        clock.start();
        while (!keepers().isEmpty() && clock.elapsed() < 30000)
            desktoptest::Settle(20);
    }

    // Runs the script lines in script mode to the program's end.
    void runScript(const QStringList& lines) {
        const auto result = testsupport::RunProgram(folder.file("tarnevik_one"),
                                                    {folder.writeScript("run.wf", lines)}, 30000);
        ASSERT_TRUE(result.finished);
        ASSERT_EQ(result.exitCode, 0);
    }

    // The keepers started from this program folder, by their process ids.
    QList<qint64> keepers() const {
        const QString program = QFileInfo(folder.file("tarnevik_clipboard")).canonicalFilePath();
        QList<qint64> found;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (number &&
                QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).symLinkTarget() == program)
                found << pid;
        }
        return found;
    }

    TempProgramFolder folder;
};

// What another program had copied comes back after a paste and stays after the end: every
// format, a text too large for one request included.
TEST_F(ClipboardKeeper, TheUsersCopyOutlivesAPasteInScriptMode) {
    QByteArray large;
    QRandomGenerator random(7);
    while (large.size() < 900 * 1024)
        large += QByteArray::number(random.generate()) + " 中文 ";
    const QByteArray png = QByteArray::fromHex(
        "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
        "1f15c4890000000d49444154789c6360f8cfc0f01f0005000201e2b2ab250000000049454e44ae426082");
    const struct {
        const char* name;
        QByteArray data;
        QString target;
    } cases[] = {
        {"text", "the user's own text 用户的文字", QStringLiteral("UTF8_STRING")},
        {"large text", large, QStringLiteral("UTF8_STRING")},
        {"picture", png, QStringLiteral("image/png")},
    };
    for (const auto& c : cases) {
        Peer owner;
        ASSERT_TRUE(OfferClipboard(owner, c.data, c.target)) << c.name;
        runScript({QStringLiteral("keyboard.send \"pasted\"")});
        EXPECT_TRUE(owner.waitForExit(5000)) << c.name << ": the paste took the clipboard over";
        EXPECT_TRUE(ReadClipboard(c.target) == c.data) << c.name;
        EXPECT_EQ(keepers().size(), 1) << c.name;
    }
}

TEST_F(ClipboardKeeper, TextSetByAScriptOutlivesIt) {
    runScript({QStringLiteral("os.set_clipboard \"set by the script 脚本\"")});
    EXPECT_EQ(ReadClipboard(), QByteArray("set by the script 脚本"));
    ASSERT_EQ(keepers().size(), 1);
    // Another copy ends the keeper: it has nothing left to keep.
    Peer other;
    ASSERT_TRUE(OfferClipboard(other, "copied later"));
    QElapsedTimer clock;
    clock.start();
    while (!keepers().isEmpty() && clock.elapsed() < 5000)
        desktoptest::Settle(20);
    EXPECT_TRUE(keepers().isEmpty());
    EXPECT_EQ(ReadClipboard(), QByteArray("copied later"));
}

// The keeper holds nothing of its caller's: a script run inside `$(...)` or a pipe, with
// its stderr joined to its output, returns once the program ends, while the keeper goes on
// serving the clipboard; and the keeper keeps no folder of the caller's busy.
TEST_F(ClipboardKeeper, TheCallersOutputAndFolderAreLeftAlone) {
    const QString script = folder.writeScript("copy.wf", {"os.set_clipboard \"kept 保留\""});
    const struct {
        const char* name;
        const char* command;  // $0: the program, $1: the script, $2: the folder to run in
    } callers[] = {
        {"command substitution",
         "cd \"$2\" && out=$(\"$0\" \"$1\" 2>&1); printf 'ended:%s' \"$out\""},
        {"pipe", "cd \"$2\" && \"$0\" \"$1\" 2>&1 | cat; printf 'ended:'"},
    };
    for (const auto& caller : callers) {
        SCOPED_TRACE(caller.name);
        const auto result = testsupport::RunProgram(
            QStringLiteral("/bin/sh"),
            {"-c", caller.command, folder.file("tarnevik_one"), script, folder.path()}, 60000);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.out, "ended:");
        EXPECT_EQ(ReadClipboard(), QByteArray("kept 保留"));
        const QList<qint64> running = keepers();
        ASSERT_EQ(running.size(), 1);
        EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/cwd").arg(running.first())).symLinkTarget(),
                  QStringLiteral("/"));
        // The next caller starts without a keeper.
        endKeepers();
        ASSERT_TRUE(keepers().isEmpty());
    }
}

// Where a clipboard manager runs, it takes the copy and no keeper is started.
TEST_F(ClipboardKeeper, ARunningClipboardManagerTakesItInstead) {
    Peer manager;
    ASSERT_TRUE(
        manager.start(desktoptest::TestProgram(QStringLiteral("test_clipboard_manager")), {}));
    ASSERT_TRUE(manager.waitForLineStartingWith(QStringLiteral("ready")));
    runScript({QStringLiteral("os.set_clipboard \"for the manager\"")});
    EXPECT_TRUE(manager.waitForLineStartingWith(QStringLiteral("saved ")));
    EXPECT_EQ(ReadClipboard(), QByteArray("for the manager"));
    EXPECT_TRUE(keepers().isEmpty());
}

// A script that leaves the clipboard to others starts no keeper.
TEST_F(ClipboardKeeper, NothingIsKeptWhenAnotherProgramOwnsTheClipboard) {
    Peer owner;
    ASSERT_TRUE(OfferClipboard(owner, "owned elsewhere"));
    runScript({QStringLiteral("set.x \"1\""), QStringLiteral("os.get_clipboard \"c\"")});
    EXPECT_TRUE(owner.running());
    EXPECT_EQ(ReadClipboard(), QByteArray("owned elsewhere"));
    EXPECT_TRUE(keepers().isEmpty());
}

}  // namespace
