// The global hotkey's grab on the root window: exclusive while held, free once released,
// blind to Caps Lock and Num Lock, and exact about its modifiers.

#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// Qt headers before Xlib's.
#include "platform/global_hotkey.h"
#include "platform/x11_connection.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using platform::GlobalHotkey;

void Keys(const QString& keys) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    xdotool.waitForFinished(5000);
}

// Grabs (or releases) a key on the program's own X connection: another client of the
// server as far as the grab goes. True when the grab was made.
bool OtherClientGrab(unsigned modifiers, KeySym sym, bool grab) {
    Display* d = platform::x11::Connection();
    const KeyCode code = XKeysymToKeycode(d, sym);
    platform::x11::ErrorTrap trap;
    if (grab)
        XGrabKey(d, code, modifiers, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
    else
        XUngrabKey(d, code, modifiers, DefaultRootWindow(d));
    return !trap.failed();
}

// How many presses arrive within a short while after `keys` were sent.
int PressesAfter(QSignalSpy& spy, const QString& keys) {
    spy.clear();
    Keys(keys);
    QTest::qWait(300);
    return static_cast<int>(spy.count());
}

TEST(GlobalHotkey, GrabIsExclusiveAndReleased) {
    GlobalHotkey key;
    ASSERT_TRUE(key.Register(GlobalHotkey::Control, 'Q'));
    EXPECT_TRUE(key.registered());
    EXPECT_FALSE(OtherClientGrab(ControlMask, XK_q, true));
    EXPECT_FALSE(OtherClientGrab(ControlMask | LockMask, XK_q, true));
    key.Unregister();
    EXPECT_FALSE(key.registered());
    EXPECT_TRUE(OtherClientGrab(ControlMask, XK_q, true));
    EXPECT_TRUE(OtherClientGrab(ControlMask, XK_q, false));

    // Going away releases it too.
    {
        GlobalHotkey scoped;
        ASSERT_TRUE(scoped.Register(GlobalHotkey::Alt | GlobalHotkey::Shift, '7'));
        EXPECT_FALSE(OtherClientGrab(Mod1Mask | ShiftMask, XK_7, true));
    }
    EXPECT_TRUE(OtherClientGrab(Mod1Mask | ShiftMask, XK_7, true));
    EXPECT_TRUE(OtherClientGrab(Mod1Mask | ShiftMask, XK_7, false));
}

TEST(GlobalHotkey, PressesWithExactlyItsModifiersWhateverTheLocks) {
    GlobalHotkey key;
    ASSERT_TRUE(key.Register(GlobalHotkey::Control, 'Q'));
    QSignalSpy spy(&key, &GlobalHotkey::pressed);
    EXPECT_EQ(PressesAfter(spy, "ctrl+q"), 1);
    EXPECT_EQ(PressesAfter(spy, "q"), 0);
    EXPECT_EQ(PressesAfter(spy, "ctrl+shift+q"), 0);
    EXPECT_EQ(PressesAfter(spy, "ctrl+w"), 0);
    for (const char* lock : {"Num_Lock", "Caps_Lock"}) {
        SCOPED_TRACE(lock);
        Keys(lock);  // on
        EXPECT_EQ(PressesAfter(spy, "ctrl+q"), 1);
        Keys(lock);  // off again
    }
    key.Unregister();
    EXPECT_EQ(PressesAfter(spy, "ctrl+q"), 0);
}

TEST(GlobalHotkey, NothingIsGrabbedForNoKeyOrAKeyHeldElsewhere) {
    GlobalHotkey key;
    EXPECT_FALSE(key.Register(GlobalHotkey::Control, 0));
    EXPECT_FALSE(key.registered());

    ASSERT_TRUE(OtherClientGrab(ControlMask, XK_e, true));
    EXPECT_FALSE(key.Register(GlobalHotkey::Control, 'E'));
    EXPECT_FALSE(key.registered());
    EXPECT_TRUE(OtherClientGrab(ControlMask, XK_e, false));
    // None of the lock combinations was left grabbed.
    EXPECT_TRUE(OtherClientGrab(ControlMask | LockMask, XK_e, true));
    EXPECT_TRUE(OtherClientGrab(ControlMask | LockMask, XK_e, false));
}

}  // namespace
