// The editor as a whole program, started without a command line from a temporary program
// folder and driven through the X server with xdotool: the menu on a click in the list,
// typing into the entry dialog, dragging both windows, Esc saving and ending the program,
// also right after a message box was answered.

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include "tests/launcher_e2e/desktop.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/qt_print.h"
#include "tests/tools/open_records.h"

namespace {

using desktop::Xdo;

// A companion program started from the temporary program folder; killed (by its id) if
// it is still running when the test ends.
class EditorProgram {
public:
    EditorProgram(const testsupport::TempProgramFolder& folder, const QString& program) {
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(folder.file(program), {});
        process_.waitForStarted(10000);
    }
    ~EditorProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // Waits for exactly one window of the program, active and not `besides`.
    QString ActiveWindow(const QString& besides = QString()) {
        QString window;
        desktop::WaitUntil([&] {
            const QStringList windows = desktop::VisibleWindows(process_.processId());
            const QString active = desktop::ActiveWindow();
            if (windows.size() != 1 || windows.first() != active || active == besides)
                return false;
            window = active;
            return true;
        });
        return window;
    }
    // The exit code, or -1 when the program did not end.
    int WaitForEnd() {
        if (!process_.waitForFinished(10000))
            return -1;
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

private:
    QProcess process_;
};

void ClickAt(QPoint at) {
    desktop::ClickAt(at);
    QThread::msleep(200);
}

void Keys(const QStringList& keys) {
    for (const QString& key : keys) {
        Xdo({"key", key});
        QThread::msleep(60);
    }
}

TEST(EditorProgramTest, ClickPopsTheMenuAndEscSavesTheDeletion) {
    testsupport::TempProgramFolder folder;
    folder.copyProgram("keyopen/keyopen");
    folder.writeFile("keyopen/data.txt", "a:/x\r\nb:/y\r\n");
    EditorProgram keyopen(folder, "keyopen/keyopen");
    const QString window = keyopen.ActiveWindow();
    ASSERT_FALSE(window.isEmpty());
    const QRect geometry = desktop::Geometry(window);
    EXPECT_EQ(geometry, QRect(703, 354, 513, 372));  // centred on the 1920x1080 screen

    // The header strip and the title drag the window; the list does not.
    desktop::Drag(geometry.topLeft() + QPoint(300, 12), QPoint(100, 60));
    const QPoint moved = desktop::Geometry(window).topLeft();
    EXPECT_GE(moved.x() - geometry.x(), 50);
    EXPECT_GE(moved.y() - geometry.y(), 30);
    desktop::Drag(moved + QPoint(30, 12), QPoint(-100, -60));
    const QPoint back = desktop::Geometry(window).topLeft();
    EXPECT_LE(back.x() - moved.x(), -50);
    desktop::Drag(back + QPoint(200, 300), QPoint(100, 60));
    EXPECT_EQ(desktop::Geometry(window).topLeft(), back);
    Keys({"Escape"});  // the release on the list popped the menu

    // A click on the first row: the menu pops; its third item deletes the row.
    ClickAt(back + QPoint(60, 42));
    Keys({"Down", "Down", "Down", "Return"});
    ASSERT_EQ(keyopen.ActiveWindow(), window);
    Keys({"Escape"});
    EXPECT_EQ(keyopen.WaitForEnd(), 0);
    EXPECT_EQ(folder.readFile("keyopen/data.txt"), "b:/y\r\n");
}

TEST(EditorProgramTest, TypedEntryIsSavedAndThenOpensByKeyword) {
    testsupport::TempProgramFolder folder;
    folder.copyProgram("websift/websift");
    EditorProgram websift(folder, "websift/websift");
    const QString list = websift.ActiveWindow();
    ASSERT_FALSE(list.isEmpty());
    const QPoint listAt = desktop::Geometry(list).topLeft();

    // Add one: the list window gives way to the entry dialog.
    ClickAt(listAt + QPoint(100, 200));
    Keys({"Down", "Return"});
    const QString dialog = websift.ActiveWindow(list);
    ASSERT_FALSE(dialog.isEmpty());
    QRect geometry = desktop::Geometry(dialog);
    EXPECT_EQ(geometry.size(), QSize(434, 160));

    desktop::Drag(geometry.topLeft() + QPoint(300, 12), QPoint(-100, 50));
    const QPoint moved = desktop::Geometry(dialog).topLeft();
    EXPECT_LE(moved.x() - geometry.x(), -50);
    EXPECT_GE(moved.y() - geometry.y(), 25);

    Xdo({"type", "--delay", "20", "S"});
    Keys({"Tab"});
    Xdo({"type", "--delay", "20", "https://s/?q={query}"});
    ClickAt(moved + QPoint(217, 126));  // OK
    ASSERT_EQ(websift.ActiveWindow(), list);
    Keys({"Escape"});
    EXPECT_EQ(websift.WaitForEnd(), 0);
    EXPECT_EQ(folder.readFile("websift/data.txt"), "S:https://s/?q={query}\r\n");

    OpenRecords records;
    QProcessEnvironment env = records.Environment();
    ASSERT_TRUE(
        testsupport::RunProgram(folder.file("websift/websift"), {"s", "Two Words"}, 10000, env)
            .finished);
    EXPECT_EQ(records.Take(1), QList<QStringList>{XdgOpen("https://s/?q=two words")});
}

// websift, keyopen and its copy keyopen2: once the "Tips" of Clear all is answered with a
// key, either way, the editor has the keyboard again and Esc ends the program. The box
// carries the program's icon.
TEST(EditorProgramTest, AfterTheClearAllQuestionEscEndsTheEditor) {
    const struct {
        const char* program;
        const char* answer;
        QByteArray data;  // data.txt afterwards
    } cases[] = {
        {"websift/websift", "Escape", "a:https://a/{query}\r\n"},
        {"keyopen/keyopen", "Return", "\r\n"},
        {"keyopen2/keyopen2", "Escape", "a:https://a/{query}\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        testsupport::TempProgramFolder folder;
        folder.copyProgram(c.program);
        const QString data = QString(c.program).section(u'/', 0, 0) + "/data.txt";
        folder.writeFile(data, "a:https://a/{query}\r\n");
        EditorProgram editor(folder, c.program);
        const QString list = editor.ActiveWindow();
        ASSERT_FALSE(list.isEmpty());
        const qint64 pid = Xdo({"getwindowpid", list}).toLongLong();

        // A click in the list pops the menu; Clear all is its fourth item.
        desktop::ClickAt(desktop::Geometry(list).topLeft() + QPoint(100, 200));
        ASSERT_TRUE(desktop::WaitUntil([&] { return desktop::VisibleWindows(pid).size() == 2; }));
        Xdo({"key", "Down", "Down", "Down", "Down", "Return"});
        QString box;
        ASSERT_TRUE(desktop::WaitUntil([&] {
            box = desktop::ActiveWindow();
            return box != list && desktop::VisibleWindows(pid).contains(box) &&
                   Xdo({"getwindowname", box}) == "Tips";
        }));
        QProcess xprop;
        xprop.start("xprop", {"-id", box, "-notype", "_NET_WM_ICON"});
        xprop.waitForFinished(5000);
        EXPECT_TRUE(xprop.readAllStandardOutput().startsWith("_NET_WM_ICON = "));

        Xdo({"key", c.answer});
        ASSERT_EQ(editor.ActiveWindow(), list);
        Xdo({"key", "Escape"});
        EXPECT_EQ(editor.WaitForEnd(), 0);
        EXPECT_EQ(folder.readFile(data), c.data);
    }
}

}  // namespace
