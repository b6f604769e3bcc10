// The cursor and button routines shared by the mouse commands, the screen search actions,
// `mouse.xy` and the launcher.

#include "engine/commands/mouse.h"
#include "engine/numbers.h"
#include "engine/wait.h"
#include "platform/pointer.h"

namespace engine {

using platform::pointer::Button;

namespace {
constexpr double kDoubleClickGapMs = 10.0;
}

void MoveCursorTo(const QString& x, const QString& y) {
    MoveCursorTo(ToInt16(x), ToInt16(y));
}

void MoveCursorTo(int x, int y) {
    platform::pointer::MoveTo(x, y);
}

void MoveCursorBy(const QString& dx, const QString& dy) {
    const double ox = ToNumber(dx);
    const double oy = ToNumber(dy);
    int px = 0, py = 0;
    platform::pointer::Position(&px, &py);
    MoveCursorTo(ToInt16(px + ox), ToInt16(py + oy));
}

QString GetCursorXY() {
    int x = 0, y = 0;
    platform::pointer::Position(&x, &y);
    return QStringLiteral("%1:%2").arg(x).arg(y);
}

void LeftButtonDown() {
    platform::pointer::Press(Button::Left);
}
void LeftButtonUp() {
    platform::pointer::Release(Button::Left);
}
void RightButtonDown() {
    platform::pointer::Press(Button::Right);
}
void RightButtonUp() {
    platform::pointer::Release(Button::Right);
}

void RightClick() {
    RightButtonDown();
    RightButtonUp();
}

void LeftClick(int n) {
    for (int pass = 0; pass < n; ++pass) {
        LeftButtonDown();
        WaitMs(200.0);
        LeftButtonUp();
        WaitMs(200.0);
    }
}

// A double click is two down-and-up events in quick succession, well inside any
// double-click time. The short pause between them matters on X: a window manager that
// grabs the button to focus on click (openbox does) freezes the pointer at the first press
// and replays it; a second click sent back to back can be swallowed while it does.
void DoubleClick(int n) {
    for (int pass = 0; pass < n; ++pass) {
        LeftButtonDown();
        LeftButtonUp();
        WaitMs(kDoubleClickGapMs);
        LeftButtonDown();
        LeftButtonUp();
        WaitMs(100.0);
    }
}

}  // namespace engine
