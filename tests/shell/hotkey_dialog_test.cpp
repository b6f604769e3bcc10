// The hotkey dialog and the hotkey it registers: set.ini at start-up, OK, the close
// picture, the keyboard-only buttons, and the launcher's show/hide toggle.

#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "shell/list_box.h"
#include "tests/shell/shell_parts_fixture.h"
#include "ui/click_label.h"

// Qt headers before Xlib's.
#include "platform/x11_connection.h"

#include <X11/Xlib.h>

namespace {

// True when another client of the X server can grab the key `virtualKey` (a letter's or a
// digit's character code) with the hotkey modifiers `modifiers` (1 Alt, 2 Ctrl, 4 Shift):
// no program holds it. The grab is let go at once.
bool KeyFree(int modifiers, int virtualKey) {
    Display* d = platform::x11::Connection();
    // The character code of a capital letter or a digit equals its X keysym (for example 'Q' is
    // XK_Q), so it maps straight to the keycode of that key.
    const KeyCode code = XKeysymToKeycode(d, static_cast<KeySym>(virtualKey));
    // The hotkey bits map onto X modifier masks one by one. For example, modifiers 3 (Alt and
    // Ctrl) give Mod1Mask | ControlMask.
    unsigned mask = 0;
    if (modifiers & 1)
        mask |= Mod1Mask;
    if (modifiers & 2)
        mask |= ControlMask;
    if (modifiers & 4)
        mask |= ShiftMask;
    bool grabbed = false;
    {
        platform::x11::ErrorTrap trap;
        // A passive grab on the root window fails with an X error when another client already
        // holds the same key and mask, and the trap records that as failed().
        XGrabKey(d, code, mask, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
        grabbed = !trap.failed();
    }
    // The release runs under its own trap, so any error it raises stays apart from the grab's
    // result.
    platform::x11::ErrorTrap trap;
    XUngrabKey(d, code, mask, DefaultRootWindow(d));
    return grabbed;
}

class HotkeyTest : public ShellPartsTest {
protected:
    void WriteSettings(const QByteArray& value) {
        folder.writeFile("config/load/set.ini", "[hotkey]\r\nhotkey=" + value + "\r\n");
    }
    QByteArray Settings() const { return folder.readFile("config/load/set.ini"); }

    // Dereferences Loaded(), so it may only be called while the launcher has a dialog loaded.
    shell::HotkeyDialog& Dialog() { return *launcher->HotkeyDialogs().Loaded(); }
    // The modifier options by their index: 0 Alt, 1 Control, 2 Shift.
    QRadioButton* Option(int index) {
        // The index must be 0, 1 or 2, since it picks straight from this table.
        static const char* const roles[] = {"altOption", "controlOption", "shiftOption"};
        return NamedChild<QRadioButton>(&Dialog(), roles[index]);
    }
    QComboBox* Letter() { return NamedChild<QComboBox>(&Dialog(), "letterBox"); }
    QPushButton* Button(const char* role) { return NamedChild<QPushButton>(&Dialog(), role); }
    // Returns -1 when none of the three options is checked.
    int CheckedOption() {
        for (int i = 0; i < 3; ++i) {
            if (Option(i)->isChecked())
                return i;
        }
        return -1;
    }

    // Clicks an option button on its round mark.
    void ClickOption(QRadioButton* option) {
        // The point sits 8 pixels from the left edge at mid height, inside the indicator rather
        // than the label text.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
    }

    // Presses `keys` through the X server and waits for the launcher to be `visible`.
    bool Toggles(const QString& keys, bool visible) {
        PressKey(keys);
        // Polls for up to 3000 ms, so a toggle that the launcher handles late still counts.
        return QTest::qWaitFor([&] { return launcher->isVisible() == visible; }, 3000);
    }
    // Presses `keys` and checks that the launcher stays as it is.
    bool Ignored(const QString& keys) {
        const bool visible = launcher->isVisible();
        PressKey(keys);
        // There is no event to wait for when nothing should happen, so the test waits a fixed 300
        // ms. A toggle arriving after that would go unseen.
        QTest::qWait(300);
        return launcher->isVisible() == visible;
    }
};

// Nine cases, each on a freshly started launcher. "Q" with no modifier still selects Control
// (option 1, modifiers 2) with key 'Q'. "Ctrl+q", "Ctrl+" and "Shift+1" keep their modifier but
// select no letter and register key 0, yet count as hooked. "ctrl+A" yields Control and 'A'. With
// no set.ini, Control is preselected, there is no letter and nothing is hooked.
TEST_F(HotkeyTest, StartUpShowsAndRegistersTheStoredKey) {
    struct Case {
        std::optional<QByteArray> value;  // none: no set.ini
        int option;
        QString letter;
        int mod;
        int vk;
        bool hooked;
    };
    const Case cases[] = {
        {QByteArray("Ctrl+Q"), 1, "Q", 2, 'Q', true},
        {QByteArray("Alt+K"), 0, "K", 1, 'K', true},
        {QByteArray("Shift+Z"), 2, "Z", 4, 'Z', true},
        {QByteArray("Q"), 1, "Q", 2, 'Q', true},
        {QByteArray("Ctrl+q"), 1, "", 2, 0, true},
        {QByteArray("Ctrl+"), 1, "", 2, 0, true},
        {QByteArray("ctrl+A"), 1, "A", 2, 'A', true},
        {QByteArray("Shift+1"), 2, "", 4, 0, true},
        {std::nullopt, 1, "", 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value->toStdString() : "no set.ini");
        // Each case starts from no set.ini, so a case without a value does not see the previous
        // case's file.
        QFile::remove(folder.file("config/load/set.ini"));
        if (c.value)
            WriteSettings(*c.value);
        StartLauncher();
        ASSERT_TRUE(launcher->HotkeyDialogs().Loaded());
        EXPECT_FALSE(Dialog().isVisible());
        // The stored text comes back as written, even when it names no usable letter.
        EXPECT_EQ(launcher->Hotkey().Text(), c.value ? QString::fromUtf8(*c.value) : QString());
        EXPECT_EQ(CheckedOption(), c.option);
        EXPECT_EQ(Letter()->currentText(), c.letter);
        // The letter list holds 26 entries whatever the stored value is.
        EXPECT_EQ(Letter()->count(), 26);
        EXPECT_EQ(launcher->Hotkey().Modifiers(), c.mod);
        EXPECT_EQ(launcher->Hotkey().Key(), c.vk);
        EXPECT_EQ(launcher->Hotkey().Hooked(), c.hooked);
        // Only a hooked, nonzero key can be checked as taken; key 0 has no keycode to grab.
        if (c.hooked && c.vk) {
            EXPECT_FALSE(KeyFree(c.mod, c.vk));
        }
        // Destroying the launcher unloads it, which is what must release the grab checked below.
        launcher.reset();
        if (c.vk) {
            EXPECT_TRUE(KeyFree(c.mod, c.vk));  // the launcher's unload released it
        }
    }
}

TEST_F(HotkeyTest, TheHotkeyTogglesTheLauncherAlsoDuringARun) {
    WriteSettings("Ctrl+Q");
    folder.writeWorkflow("wait", {"time.sleep \"1500\""});
    StartLauncher();
    LibraryList()->setFocus();
    ASSERT_TRUE(Toggles("ctrl+q", false));
    ASSERT_TRUE(Toggles("ctrl+q", true));
    ASSERT_TRUE(WaitFocused(launcher.get()));
    EXPECT_TRUE(KeywordBox()->hasFocus());

    // Num Lock on changes nothing.
    PressKey("Num_Lock");
    EXPECT_TRUE(Toggles("ctrl+q", false));
    EXPECT_TRUE(Toggles("ctrl+q", true));
    PressKey("Num_Lock");

    // While a run waits, the hotkey is handled.
    bool hiddenDuringRun = false;
    // RunWorkflow returns only after the 1500 ms sleep. This timer fires 300 ms into the run, so
    // its key press lands while the run is in progress, and it fires only if the run keeps the
    // event loop going.
    QTimer::singleShot(300, [&] {
        PressKey("ctrl+q");
        hiddenDuringRun = QTest::qWaitFor([&] { return !launcher->isVisible(); }, 1000);
    });
    launcher->RunWorkflow("wait");
    EXPECT_TRUE(hiddenDuringRun);
}

TEST_F(HotkeyTest, OkRegistersTheNewKeyThenStoresIt) {
    WriteSettings("Ctrl+Q");
    StartLauncher();
    launcher->OpenHotkeyDialog();
    shell::HotkeyDialog& dialog = Dialog();
    ASSERT_TRUE(WaitFocused(&dialog));
    // Size and position are fixed. For example, on a 1024×768 screen the dialog is placed at
    // ((1024−281)/2, (768−192)/2) = (371, 288).
    EXPECT_EQ(dialog.size(), QSize(281, 192));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(WindowStates(&dialog).contains("_NET_WM_STATE_SKIP_TASKBAR"));
    const QRect screen = dialog.screen()->geometry();
    EXPECT_EQ(dialog.pos(), QPoint((screen.width() - 281) / 2, (screen.height() - 192) / 2));
    // The keyboard-only buttons lie below the visible area.
    for (QPushButton* button : {Button("hookToggleButton"), Button("unloadButton"),
                                Button("hookButton"), Button("unhookButton")})
        EXPECT_GE(button->y(), dialog.height());

    // Option 0 is Alt, so together with J the dialog should produce "Alt+J".
    ClickOption(Option(0));
    EXPECT_EQ(dialog.ModifierName(), "Alt");
    Letter()->setCurrentIndex(Letter()->findText("J"));
    QTest::mouseClick(Button("okButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(launcher->Hotkey().Text(), "Alt+J");
    // The file is rewritten whole, with CR LF line ends.
    EXPECT_EQ(Settings(), "[hotkey]\r\nhotkey=Alt+J\r\n");
    // Registering the new key must release the old one, so Ctrl+Q no longer toggles.
    EXPECT_TRUE(Ignored("ctrl+q"));
    EXPECT_TRUE(Toggles("alt+j", false));
    EXPECT_TRUE(Toggles("alt+j", true));

    // Without config/load the key is registered all the same, but not stored.
    QDir(folder.file("config/load")).removeRecursively();
    launcher->OpenHotkeyDialog();
    ASSERT_TRUE(WaitFocused(&dialog));
    ClickOption(Option(2));
    Letter()->setCurrentIndex(Letter()->findText("M"));
    // Confirm is called directly, the same path the OK click took above.
    dialog.Confirm();
    // Storing does not recreate the removed folder; only the registration takes effect.
    EXPECT_FALSE(folder.exists("config/load"));
    EXPECT_TRUE(Toggles("shift+m", false));
}

// An X property of a window, as xprop prints it.
QString Property(const QString& window, const char* name) {
    // An empty window string asks for the root window's property instead of a window id.
    const QStringList where = window.isEmpty() ? QStringList{"-root"} : QStringList{"-id", window};
    QProcess xprop;
    xprop.start("xprop", where + QStringList{QString::fromLatin1(name)});
    xprop.waitForFinished(5000);
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

// The window manager's stacking order, bottom to top, as window numbers.
QList<quint64> Stacking() {
    QList<quint64> windows;
    // xprop prints the list after a '#' as comma-separated hex ids, for example "# 0x1a00003,
    // 0x1c00005", which becomes [0x1a00003, 0x1c00005].
    const QString list = Property("", "_NET_CLIENT_LIST_STACKING").section(u'#', 1);
    for (const QString& id : list.split(u',', Qt::SkipEmptyParts))
        windows << id.trimmed().toULongLong(nullptr, 16);
    return windows;
}

TEST_F(HotkeyTest, DialogStaysAboveTheLauncherWhenTheLauncherIsClicked) {
    StartLauncher();
    launcher->OpenHotkeyDialog();
    shell::HotkeyDialog& dialog = Dialog();
    ASSERT_TRUE(WaitFocused(&dialog));
    // The dialog must name the launcher as its transient owner. The expected text carries the
    // launcher's id in hex.
    EXPECT_EQ(
        Property(QString::number(dialog.winId()), "WM_TRANSIENT_FOR"),
        QStringLiteral("WM_TRANSIENT_FOR(WINDOW): window id # 0x%1").arg(launcher->winId(), 0, 16));
    // A click on the launcher's keyword box, left of the dialog (both are centred).
    const QPoint keywordBox = KeywordBox()->mapToGlobal(QPoint(10, 10));
    // The click point must lie outside the dialog, or the click would land on the dialog instead
    // of the launcher.
    ASSERT_FALSE(dialog.frameGeometry().contains(keywordBox));
    ClickAtScreen(keywordBox, 1);
    ASSERT_TRUE(WaitFocused(launcher.get()));
    const QList<quint64> stacking = Stacking();
    EXPECT_GE(stacking.indexOf(launcher->winId()), 0);
    // A higher index in the stacking list means higher up, so the dialog must come after the
    // launcher even though the launcher has just been activated.
    EXPECT_GT(stacking.indexOf(dialog.winId()), stacking.indexOf(launcher->winId()));
}

TEST_F(HotkeyTest, ClosePictureKeepsTheRegisteredKey) {
    WriteSettings("Ctrl+Q");
    StartLauncher();
    launcher->OpenHotkeyDialog();
    shell::HotkeyDialog& dialog = Dialog();
    ASSERT_TRUE(WaitFocused(&dialog));
    // The option and letter changed here are discarded by the close picture, so neither the file
    // nor the registration may change.
    ClickOption(Option(0));
    Letter()->setCurrentIndex(Letter()->findText("B"));
    QTest::mouseClick(NamedChild<ui::ClickLabel>(&dialog, "hotkeyCloseImage"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(Settings(), "[hotkey]\r\nhotkey=Ctrl+Q\r\n");
    // The discarded Alt+B was never registered, while the old Ctrl+Q keeps working.
    EXPECT_TRUE(Ignored("alt+b"));
    EXPECT_TRUE(Toggles("ctrl+q", false));
}

TEST_F(HotkeyTest, SpaceRightAfterOpeningUnloadsTheDialogAndReleasesTheKey) {
    WriteSettings("Alt+K");
    StartLauncher();
    launcher->OpenHotkeyDialog();
    ASSERT_TRUE(WaitFocused(&Dialog()));
    // Space acts on whichever control holds focus when the dialog opens; here that must unload the
    // dialog and release Alt+K.
    PressKey("space");
    ASSERT_TRUE(QTest::qWaitFor([&] { return launcher->HotkeyDialogs().Loaded() == nullptr; }));
    EXPECT_FALSE(launcher->Hotkey().Hooked());
    EXPECT_TRUE(Ignored("alt+k"));

    // Loaded afresh: Control and no letter.
    launcher->OpenHotkeyDialog();
    ASSERT_TRUE(launcher->HotkeyDialogs().Loaded());
    EXPECT_EQ(CheckedOption(), 1);
    EXPECT_EQ(Letter()->currentText(), "");
    EXPECT_EQ(launcher->Hotkey().Modifiers(), 2);
}

TEST_F(HotkeyTest, TypedLetterIsStoredAndItsCharacterCodeRegistered) {
    StartLauncher();
    // Without set.ini nothing is registered before the first Confirm.
    EXPECT_FALSE(launcher->Hotkey().Hooked());
    for (const char* typed : {"W", "7"}) {
        SCOPED_TRACE(typed);
        launcher->OpenHotkeyDialog();
        shell::HotkeyDialog& dialog = Dialog();
        // The editor is cleared so that the typed character becomes the whole text, not an
        // addition to the previous letter.
        Letter()->lineEdit()->clear();
        TypeInto(Letter()->lineEdit(), typed);
        dialog.Confirm();
        EXPECT_EQ(Settings(), QByteArray("[hotkey]\r\nhotkey=Ctrl+") + typed + "\r\n");
        // The registered key is the typed character's code: 'W' gives 87 and '7' gives 55. A digit
        // is accepted here when typed, though "Shift+1" from set.ini selected none.
        EXPECT_EQ(launcher->Hotkey().Key(), typed[0]);
        // The key itself, without the Shift that a capital would add.
        const QString keys = QString("ctrl+") + QString(typed).toLower();
        EXPECT_TRUE(Toggles(keys, false));
        EXPECT_TRUE(Toggles(keys, true));
    }
}

TEST_F(HotkeyTest, KeyboardOnlyButtonsReleaseAndRegister) {
    WriteSettings("Ctrl+Q");
    StartLauncher();
    ASSERT_TRUE(launcher->HotkeyDialogs().Loaded());
    ASSERT_TRUE(launcher->Hotkey().Hooked());
    // Starting hooked, one click releases the key and enables the controls, and the button then
    // reads "OK".
    Button("hookToggleButton")->click();
    EXPECT_EQ(Button("hookToggleButton")->text(), "OK");
    EXPECT_FALSE(launcher->Hotkey().Hooked());
    EXPECT_TRUE(Letter()->isEnabled());
    EXPECT_TRUE(Ignored("ctrl+q"));

    // The second click registers the key again, reads "NO", and disables every control except the
    // OK button.
    Button("hookToggleButton")->click();
    EXPECT_EQ(Button("hookToggleButton")->text(), "NO");
    EXPECT_TRUE(launcher->Hotkey().Hooked());
    for (QWidget* control :
         {static_cast<QWidget*>(Option(0)), static_cast<QWidget*>(Option(1)),
          static_cast<QWidget*>(Option(2)), static_cast<QWidget*>(Button("unloadButton")),
          static_cast<QWidget*>(Letter())})
        EXPECT_FALSE(control->isEnabled());
    EXPECT_TRUE(Button("okButton")->isEnabled());
    EXPECT_TRUE(Toggles("ctrl+q", false));

    Button("unhookButton")->click();
    EXPECT_FALSE(launcher->Hotkey().Hooked());
    EXPECT_TRUE(Ignored("ctrl+q"));
    Button("hookButton")->click();
    EXPECT_TRUE(launcher->Hotkey().Hooked());
    EXPECT_TRUE(Toggles("ctrl+q", true));
}

}  // namespace
