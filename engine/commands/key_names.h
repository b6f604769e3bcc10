#pragma once

#include <QString>

namespace engine {

// The virtual-key code of a key name, matched without regard to case: "a".."z" (65..90),
// "f1".."f12" (112..123), "shift" 16, "ctrl" 17, "alt" 18, "win" 91, "enter" 13, "esc" 27,
// "tab" 9, "capslock" 20, "backspace" 8, "left" 37, "up" 38, "right" 39, "down" 40,
// "print" 44. Any other name, the empty one included, gives 0.
int KeyNameToCode(const QString& name);

}  // namespace engine
