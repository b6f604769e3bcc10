// The launcher's hotkey, tray icon and Exit items in the whole program.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

// Qt headers before Xlib's.
#include "platform/x11_connection.h"
#include "tests/launcher_e2e/desktop.h"
#include "tests/opener/recorder.h"
#include "tests/shell/tray_host.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/qt_print.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using desktop::Program;
using desktop::Xdo;

// Whether this test process (another client of the X server) can grab Ctrl+Q: not while
// the program holds it as its hotkey. A grab made is released again.
bool CtrlQIsFree() {
    Display* d = platform::x11::Connection();
    const KeyCode code = XKeysymToKeycode(d, XK_q);
    platform::x11::ErrorTrap trap;
    XGrabKey(d, code, ControlMask, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
    const bool free = !trap.failed();
    if (free) {
        XUngrabKey(d, code, ControlMask, DefaultRootWindow(d));
        XSync(d, False);
    }
    return free;
}

class ShellProgram : public ::testing::Test {
protected:
    void SetUp() override {
        folder.copyProgram("tarnevik_one");
        folder.writeWorkflow(
            "saveit", {"set.n \"ran\"",
                       QStringLiteral("file.save \"%1\",\"n\"").arg(folder.file("saved.txt"))});
        folder.writeFile("config/load/config.txt", "saveit\r\n");
        folder.writeFile("config/load/set.ini", "[hotkey]\r\nhotkey=Ctrl+Q\r\n");
    }

    // The files of the program folder's config tree with their contents.
    QStringList ConfigFiles() const {
        QStringList files;
        for (const char* name :
             {"config/load/config.txt", "config/load/set.ini", "config/apps/saveit/main.wf"})
            files << QString(name) + ":" + QString::fromUtf8(folder.readFile(name));
        return files;
    }

    testsupport::TempProgramFolder folder;
};

TEST_F(ShellProgram, HotkeyTogglesTheLauncherAndExitReleasesIt) {
    ASSERT_TRUE(CtrlQIsFree());
    Program launcher(folder, {});
    const QString window = launcher.WaitForActiveWindow();
    ASSERT_FALSE(window.isEmpty());
    EXPECT_FALSE(CtrlQIsFree());

    Xdo({"key", "ctrl+q"});
    EXPECT_TRUE(
        desktop::WaitUntil([&] { return desktop::VisibleWindows(launcher.pid()).isEmpty(); }));
    Xdo({"key", "ctrl+q"});
    EXPECT_EQ(launcher.WaitForActiveWindow(), window);
    // Shown with the keyword box focused: typing and Enter run a workflow.
    Xdo({"type", "--delay", "20", "save"});
    Xdo({"key", "Return"});
    EXPECT_TRUE(desktop::WaitUntil([&] { return folder.exists("saved.txt"); }));

    // The main menu: its image at the panel's top right; Exit is its last item.
    const QPoint corner = desktop::Geometry(window).topLeft();
    desktop::ClickAt(corner + QPoint(433, 11));
    // The menu is a window of its own: the keys wait for it.
    ASSERT_TRUE(
        desktop::WaitUntil([&] { return desktop::VisibleWindows(launcher.pid()).size() == 2; }));
    Xdo({"key", "Up"});
    Xdo({"key", "Return"});
    EXPECT_EQ(launcher.WaitForEnd(), 0);
    EXPECT_TRUE(CtrlQIsFree());
}

TEST_F(ShellProgram, TrayMenuExitRemovesTheIconAndEndsWithNothingSaved) {
    TrayHost tray;
    ASSERT_TRUE(tray.ready());
    const QStringList before = ConfigFiles();
    Program launcher(folder, {});
    const QString window = launcher.WaitForActiveWindow(2);
    ASSERT_FALSE(window.isEmpty());
    // Searched again until the search answers whole: a search over every window can fail
    // when windows of tests running beside this one vanish during it.
    QStringList windows;
    ASSERT_TRUE(desktop::WaitUntil([&] {
        windows = desktop::VisibleWindows(launcher.pid());
        windows.removeAll(window);
        return windows.size() == 1;  // the tray icon
    }));
    const QRect icon = desktop::Geometry(windows.first());
    EXPECT_LE(icon.width(), 64);

    desktop::ClickAt(icon.center());
    // The menu is a window of its own: the keys wait for it.
    ASSERT_TRUE(
        desktop::WaitUntil([&] { return desktop::VisibleWindows(launcher.pid()).size() == 3; }));
    Xdo({"key", "Down"});  // Show
    Xdo({"key", "Down"});  // Exit
    Xdo({"key", "Return"});
    EXPECT_EQ(launcher.WaitForEnd(), 0);
    EXPECT_EQ(ConfigFiles(), before);
    EXPECT_TRUE(CtrlQIsFree());
}

// The tray menu's Show, on a hidden launcher and on a shown one without the keyboard: the
// launcher comes up active with the keyword box focused, as with the hotkey.
TEST_F(ShellProgram, TrayShowActivatesTheLauncherForTheKeyboard) {
    TrayHost tray;
    ASSERT_TRUE(tray.ready());
    Program launcher(folder, {});
    const QString window = launcher.WaitForActiveWindow(2);
    ASSERT_FALSE(window.isEmpty());
    QStringList windows = desktop::VisibleWindows(launcher.pid());
    windows.removeAll(window);
    ASSERT_EQ(windows.size(), 1);  // the tray icon
    const QPoint icon = desktop::Geometry(windows.first()).center();
    const auto show = [&] {
        desktop::ClickAt(icon);
        QThread::msleep(300);
        Xdo({"key", "Down"});  // Show
        Xdo({"key", "Return"});
    };

    Xdo({"key", "ctrl+q"});
    ASSERT_TRUE(
        desktop::WaitUntil([&] { return desktop::VisibleWindows(launcher.pid()).size() == 1; }));
    show();
    EXPECT_EQ(launcher.WaitForActiveWindow(2), window);
    Xdo({"type", "--delay", "20", "sav"});

    // Shown, but the keyboard elsewhere: on nothing, after a click on the bare desktop.
    desktop::ClickAt(QPoint(3, 1075));
    ASSERT_TRUE(desktop::WaitUntil([&] { return desktop::ActiveWindow() != window; }));
    show();
    EXPECT_EQ(launcher.WaitForActiveWindow(2), window);
    EXPECT_EQ(Xdo({"getwindowfocus"}), window);
    Xdo({"type", "--delay", "20", "e"});
    Xdo({"key", "Return"});
    EXPECT_TRUE(desktop::WaitUntil([&] { return folder.exists("saved.txt"); }));
}

// Hidden by Alt+F4 and shown again by the tray menu's Show, the launcher comes back exactly
// where it was: where it was first shown, and where it was dragged to.
TEST_F(ShellProgram, AltF4AndTrayShowBringTheLauncherBackInItsPlace) {
    TrayHost tray;
    ASSERT_TRUE(tray.ready());
    Program launcher(folder, {});
    // Closed by the window manager, the launcher's window is made anew when it shows again.
    QString window = launcher.WaitForActiveWindow(2);
    ASSERT_FALSE(window.isEmpty());
    QStringList windows = desktop::VisibleWindows(launcher.pid());
    windows.removeAll(window);
    ASSERT_EQ(windows.size(), 1);  // the tray icon
    const QString iconWindow = windows.first();
    const QPoint icon = desktop::Geometry(iconWindow).center();

    for (const bool dragged : {false, true}) {
        SCOPED_TRACE(dragged ? "dragged" : "where it was first shown");
        if (dragged)
            desktop::Drag(desktop::Geometry(window).topLeft() + QPoint(30, 10), QPoint(100, 60));
        const QRect before = desktop::Geometry(window);
        Xdo({"key", "alt+F4"});
        ASSERT_TRUE(desktop::WaitUntil(
            [&] { return desktop::VisibleWindows(launcher.pid()).size() == 1; }));
        desktop::ClickAt(icon);
        // The menu is a window of its own: the keys wait for it.
        ASSERT_TRUE(desktop::WaitUntil(
            [&] { return desktop::VisibleWindows(launcher.pid()).size() == 2; }));
        Xdo({"key", "Down", "Return"});  // Show
        window = launcher.WaitForActiveWindow(2, iconWindow);
        ASSERT_FALSE(window.isEmpty());
        EXPECT_EQ(desktop::Geometry(window), before);
    }
}

TEST_F(ShellProgram, ScriptModeHasATrayIconOnlyOnceTheMonitorWasTurnedOff) {
    TrayHost tray;
    ASSERT_TRUE(tray.ready());
    testopener::Recorder recorder;
    qputenv("TARNEVIK_SESSION_RUNNER",
            recorder.install(folder.file("recorder/session")).toLocal8Bit());
    const QString plain = folder.writeScript("plain.wf", {"input.text \"v\",\"Waiting\""});
    const QString monitor =
        folder.writeScript("monitor.wf", {"os.off_monitor", "input.text \"v\",\"Waiting\""});
    {
        Program script(folder, {plain});
        ASSERT_FALSE(script.WaitForActiveWindow().isEmpty());  // the prompt alone
        QThread::msleep(300);  // time for a tray icon that should not come
        EXPECT_TRUE(
            desktop::WaitUntil([&] { return desktop::VisibleWindows(script.pid()).size() == 1; }));
        EXPECT_TRUE(CtrlQIsFree());  // no hotkey either
    }
    {
        Program script(folder, {monitor});
        EXPECT_FALSE(script.WaitForActiveWindow(2).isEmpty());  // the prompt and the icon
        const auto record = recorder.next();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->mid(1), QStringList{"monitor-off"});
    }
    qunsetenv("TARNEVIK_SESSION_RUNNER");
}

}  // namespace
