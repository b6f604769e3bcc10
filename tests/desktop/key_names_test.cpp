// The key-name table and the keysyms the X11 desktop sends for its codes.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "engine/commands/key_names.h"
#include "platform/x11_desktop.h"

namespace {

TEST(KeyNamesTest, NamesGiveTheirVirtualKeyCodes) {
    const struct {
        const char* name;
        int code;
        unsigned long keysym;
    } table[] = {
        {"a", 65, XK_a},
        {"z", 90, XK_z},
        {"M", 77, XK_m},
        {"f1", 112, XK_F1},
        {"F12", 123, XK_F12},
        {"shift", 16, XK_Shift_L},
        {"Ctrl", 17, XK_Control_L},
        {"ALT", 18, XK_Alt_L},
        {"win", 91, XK_Super_L},
        {"enter", 13, XK_Return},
        {"esc", 27, XK_Escape},
        {"tab", 9, XK_Tab},
        {"CapsLock", 20, XK_Caps_Lock},
        {"backspace", 8, XK_BackSpace},
        {"left", 37, XK_Left},
        {"up", 38, XK_Up},
        {"right", 39, XK_Right},
        {"down", 40, XK_Down},
        {"print", 44, XK_Print},
    };
    for (const auto& row : table) {
        const int code = engine::KeyNameToCode(QString::fromUtf8(row.name));
        EXPECT_EQ(code, row.code) << row.name;
        EXPECT_EQ(platform::KeysymForVirtualKey(code), row.keysym) << row.name;
    }
}

TEST(KeyNamesTest, OtherNamesGiveZeroWhichHasNoKey) {
    for (const char* name : {"", "1", "space", " a", "a ", "f0", "f13", "control", "return",
                             "escape", "del", "ä", "ｆ１"}) {
        EXPECT_EQ(engine::KeyNameToCode(QString::fromUtf8(name)), 0) << name;
    }
    EXPECT_EQ(platform::KeysymForVirtualKey(0), 0ul);
}

}  // namespace
