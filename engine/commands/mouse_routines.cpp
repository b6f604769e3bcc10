// The cursor and button routines shared by the mouse commands, the screen search actions,
// `mouse.xy` and the launcher.

#include "engine/commands/mouse.h"
#include "engine/current_desktop.h"
#include "engine/numbers.h"
#include "engine/wait.h"

namespace engine {

using platform::MouseButton;

namespace {
constexpr double kDoubleClickGapMs = 10.0;

// The pointer position, (0, 0) when the desktop cannot tell.
QPoint PointerPosition() {
    return CurrentDesktop().pointerPosition().value_or(QPoint(0, 0));
}
}  // namespace

void MoveCursorTo(const QString& x, const QString& y) {
    MoveCursorTo(ToInt16(x), ToInt16(y));
}

void MoveCursorTo(int x, int y) {
    CurrentDesktop().movePointer(x, y);
}

void MoveCursorBy(const QString& dx, const QString& dy) {
    const double ox = ToNumber(dx);
    const double oy = ToNumber(dy);
    const QPoint p = PointerPosition();
    MoveCursorTo(ToInt16(p.x() + ox), ToInt16(p.y() + oy));
}

QString GetCursorXY() {
    const QPoint p = PointerPosition();
    return QStringLiteral("%1:%2").arg(p.x()).arg(p.y());
}

void LeftButtonDown() {
    CurrentDesktop().pressButton(MouseButton::Left);
}
void LeftButtonUp() {
    CurrentDesktop().releaseButton(MouseButton::Left);
}
void RightButtonDown() {
    CurrentDesktop().pressButton(MouseButton::Right);
}
void RightButtonUp() {
    CurrentDesktop().releaseButton(MouseButton::Right);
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
