// The cursor and button routines shared by the mouse commands, the screen search actions,
// `mouse.xy` and the launcher.

#include "engine/commands/mouse.h"
#include "engine/numbers.h"
#include "engine/wait.h"

namespace engine {

using platform::MouseButton;

namespace {
constexpr double kDoubleClickGapMs = 10.0;

// The pointer position, (0, 0) when the desktop cannot tell.
QPoint PointerPosition(platform::Desktop& desktop) {
    return desktop.pointerPosition().value_or(QPoint(0, 0));
}
}  // namespace

void MoveCursorTo(platform::Desktop& desktop, const QString& x, const QString& y) {
    MoveCursorTo(desktop, ToInt16(x), ToInt16(y));
}

void MoveCursorTo(platform::Desktop& desktop, int x, int y) {
    desktop.movePointer(x, y);
}

void MoveCursorBy(platform::Desktop& desktop, const QString& dx, const QString& dy) {
    const double ox = ToNumber(dx);
    const double oy = ToNumber(dy);
    const QPoint p = PointerPosition(desktop);
    MoveCursorTo(desktop, ToInt16(p.x() + ox), ToInt16(p.y() + oy));
}

QString GetCursorXY(platform::Desktop& desktop) {
    const QPoint p = PointerPosition(desktop);
    return QStringLiteral("%1:%2").arg(p.x()).arg(p.y());
}

void LeftButtonDown(platform::Desktop& desktop) {
    desktop.pressButton(MouseButton::Left);
}
void LeftButtonUp(platform::Desktop& desktop) {
    desktop.releaseButton(MouseButton::Left);
}
void RightButtonDown(platform::Desktop& desktop) {
    desktop.pressButton(MouseButton::Right);
}
void RightButtonUp(platform::Desktop& desktop) {
    desktop.releaseButton(MouseButton::Right);
}

void RightClick(platform::Desktop& desktop) {
    RightButtonDown(desktop);
    RightButtonUp(desktop);
}

void LeftClick(platform::Desktop& desktop, int n) {
    for (int pass = 0; pass < n; ++pass) {
        LeftButtonDown(desktop);
        WaitMs(200.0);
        LeftButtonUp(desktop);
        WaitMs(200.0);
    }
}

// A double click is two down-and-up events in quick succession, well inside any
// double-click time. The short pause between them matters on X: a window manager that
// grabs the button to focus on click (openbox does) freezes the pointer at the first press
// and replays it; a second click sent back to back can be swallowed while it does.
void DoubleClick(platform::Desktop& desktop, int n) {
    for (int pass = 0; pass < n; ++pass) {
        LeftButtonDown(desktop);
        LeftButtonUp(desktop);
        WaitMs(kDoubleClickGapMs);
        LeftButtonDown(desktop);
        LeftButtonUp(desktop);
        WaitMs(100.0);
    }
}

}  // namespace engine
