// The tray window: its icon in a real tray, the tray menu on button releases, the main and
// learn-more menus of the launcher, and what their items do.

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>

#include "shell/list_box.h"
#include "tests/opener/recorder.h"
#include "tests/shell/popup_chooser.h"
#include "tests/shell/shell_parts_fixture.h"
#include "tests/shell/tray_host.h"
#include "ui/click_label.h"

namespace {

void Xdo(const QStringList& args) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    xdotool.waitForFinished(5000);
}

QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return captions;
}

class TrayTest : public ShellPartsTest {
protected:
    void SetUp() override {
        ShellPartsTest::SetUp();
        qputenv("TARNEVIK_OPEN_RUNNER",
                recorder.install(folder.file("recorder/open")).toLocal8Bit());
    }
    void TearDown() override {
        qunsetenv("TARNEVIK_OPEN_RUNNER");
        ShellPartsTest::TearDown();
    }

    shell::TrayWindow& Tray() { return *launcher->Tray().Loaded(); }

    // Pops a menu by `trigger` and answers it with `caption` ("" closes it).
    PopupChooser* Pop(const QString& caption, const std::function<void()>& trigger) {
        chooser = std::make_unique<PopupChooser>(caption);
        trigger();
        EXPECT_TRUE(chooser->waitAnswered());
        return chooser.get();
    }

    testopener::Recorder recorder;
    std::unique_ptr<PopupChooser> chooser;
};

class TrayIconTest : public TrayTest {
protected:
    TrayHost tray;
};

TEST_F(TrayIconTest, ButtonReleasesOnTheIconOpenTheTrayMenu) {
    ASSERT_TRUE(tray.ready());
    StartLauncher();
    QSystemTrayIcon* icon = Tray().Icon();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !icon->geometry().isEmpty(); }));
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(icon->toolTip().isEmpty());
    // The tray may still move the icon while it sizes itself to it: the pointer goes to
    // where the icon is now until the X server says it is over the icon's window.
    QWidget* iconWindow = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QSystemTrayIconSys"))
            iconWindow = widget;
    }
    ASSERT_NE(iconWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QPoint centre = icon->geometry().center();
        Xdo({"mousemove", QString::number(centre.x()), QString::number(centre.y())});
        return iconWindow->underMouse();
    }));

    for (const char* button : {"3", "1"}) {
        SCOPED_TRACE(button);
        // A press alone opens nothing; the release does.
        Xdo({"mousedown", button});
        QTest::qWait(300);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        PopupChooser* answered = Pop("", [&] { Xdo({"mouseup", button}); });
        EXPECT_EQ(answered->title, "设置");
        EXPECT_EQ(answered->items, QStringList({"Show", "Exit", "About"}));
    }

    // The icon goes with RemoveTrayIcon.
    launcher->Tray().RemoveTrayIcon();
    EXPECT_FALSE(icon->isVisible());
}

TEST_F(TrayTest, OnlyButtonReleasesPopTheTrayMenu) {
    StartLauncher();
    // Mouse messages over the icon: move, left down, left up, left double click, right
    // down, right up, right double click.
    const std::pair<int, bool> codes[] = {{0x200, false}, {0x201, false}, {0x202, true},
                                          {0x203, false}, {0x204, false}, {0x205, true},
                                          {0x206, false}};
    for (const auto& [code, pops] : codes) {
        SCOPED_TRACE(code);
        PopupChooser watch("");
        Tray().TrayIconMessage(code);
        QTest::qWait(50);
        EXPECT_EQ(watch.opened(), pops);
    }
}

TEST_F(TrayTest, ShowAndHideTheLauncher) {
    StartLauncher();
    Pop("Show", [&] { Tray().TrayIconMessage(0x202); });
    EXPECT_TRUE(launcher->isVisible());

    Pop("Hide", [&] { ClickOn(Part<ui::ClickLabel>("mainMenuImage")); });
    EXPECT_FALSE(launcher->isVisible());
    Tray().HideLauncher();
    EXPECT_FALSE(launcher->isVisible());

    Pop("Show", [&] { Tray().TrayIconMessage(0x205); });
    EXPECT_TRUE(QTest::qWaitForWindowExposed(launcher.get()));
    EXPECT_TRUE(launcher->isVisible());
}

TEST_F(TrayTest, MainMenuOffersOnlyItsWorkingItems) {
    StartLauncher();
    PopupChooser* menu = Pop("", [&] { ClickOn(Part<ui::ClickLabel>("mainMenuImage")); });
    EXPECT_EQ(menu->title, "主菜单");
    EXPECT_EQ(menu->items, QStringList({"Workflows | Discuss (off)", "Hide", "Setting",
                                        "Discuss (off)", "About", "Exit"}));
    EXPECT_EQ(Tray().SettingMenu()->title(), "Setting");
    EXPECT_EQ(Captions(Tray().SettingMenu()), QStringList({"Fix (off)", "Hotkey Setting"}));
    EXPECT_EQ(Captions(Tray().LearnMoreMenu()), QStringList{"官方网站"});
    EXPECT_EQ(Tray().LearnMoreMenu()->title(), "learnmore");
    EXPECT_EQ(Tray().ListMenu()->title(), "list右键菜单");
}

TEST_F(TrayTest, PagesOpenOnTheMakersWebHost) {
    StartLauncher();
    const QString product = "http://www.tarnevik.example/products/tarnevik_one/index.html?v=0.01";
    Pop("About", [&] { Tray().TrayIconMessage(0x202); });
    auto record = recorder.next();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->mid(1),
              QStringList({"xdg-open", "http://www.tarnevik.example/one/index.html?v=0.01"}));

    Pop("About", [&] { ClickOn(Part<ui::ClickLabel>("mainMenuImage")); });
    record = recorder.next();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->mid(1), QStringList({"xdg-open", product}));

    // The learn-more image lies below the panel: its click handler pops the menu.
    PopupChooser* learn = Pop("官方网站", [&] { launcher->PopLearnMoreMenu(); });
    EXPECT_EQ(learn->title, "learnmore");
    record = recorder.next();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->mid(1), QStringList({"xdg-open", product}));
}

TEST_F(TrayTest, HotkeySettingShowsTheDialogOwnedByTheLauncher) {
    StartLauncher();
    for (const bool fromImage : {false, true}) {
        SCOPED_TRACE(fromImage ? "settings image" : "menu item");
        if (fromImage)
            launcher->OpenHotkeyDialog();
        else
            Tray().OpenHotkeySettings();
        shell::HotkeyDialog* dialog = launcher->HotkeyDialogs().Loaded();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(WaitFocused(dialog));
        EXPECT_EQ(dialog->parentWidget(), launcher.get());
        EXPECT_TRUE(NamedChild(dialog, "unloadButton")->hasFocus());
        EXPECT_TRUE(launcher->isVisible());
        dialog->HideDialog();
        EXPECT_FALSE(dialog->isVisible());
    }
}

// Exit ends the process at once, from the main menu and from the tray menu.
TEST_F(TrayTest, ExitItemsEndTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StartLauncher();
            Tray().ExitFromMainMenu();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            StartLauncher();
            PopupChooser exit("Exit");
            Tray().TrayIconMessage(0x205);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
