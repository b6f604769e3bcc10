#pragma once

#include <QString>

namespace engine {

// The cursor and button routines shared by the mouse commands, the screen search actions,
// the variable name `mouse.xy` and the launcher. Coordinates are physical screen pixels.
// Button events act at the current cursor position, on whatever window lies under it.

// Places the cursor; each value is converted to a 16-bit integer (rounded half to even),
// and a value that is no number or out of range throws ScriptError.
void MoveCursorTo(const QString& x, const QString& y);
void MoveCursorTo(int x, int y);
// Adds the offset to the current position (fractions allowed), then places the cursor.
void MoveCursorBy(const QString& dx, const QString& dy);
// The cursor position as "x:y" in decimal.
QString GetCursorXY();

void LeftButtonDown();
void LeftButtonUp();
void RightButtonDown();
void RightButtonUp();
// Right button down and up at once, no wait, no move.
void RightClick();
// n passes of: left down, wait 200 ms, left up, wait 200 ms. Nothing for n below 1.
void LeftClick(int n);
// n passes of: two down-and-up clicks 10 ms apart, wait 100 ms. Nothing for n below 1.
void DoubleClick(int n);

}  // namespace engine
