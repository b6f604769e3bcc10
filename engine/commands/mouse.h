#pragma once

#include <QString>

#include "platform/desktop.h"

namespace engine {

// The cursor and button routines shared by the mouse commands, the screen search actions,
// the variable name `mouse.xy` and the launcher. Coordinates are physical screen pixels.
// Button events act at the current cursor position, on whatever window lies under it.
// Each routine drives the desktop it is given (a run's: RunContext::desktop()).

// Places the cursor; each value is converted to a 16-bit integer (rounded half to even),
// and a value that is no number or out of range throws ScriptError.
void MoveCursorTo(platform::Desktop& desktop, const QString& x, const QString& y);
void MoveCursorTo(platform::Desktop& desktop, int x, int y);
// Adds the offset to the current position (fractions allowed), then places the cursor.
void MoveCursorBy(platform::Desktop& desktop, const QString& dx, const QString& dy);
// The cursor position as "x:y" in decimal.
QString GetCursorXY(platform::Desktop& desktop);

void LeftButtonDown(platform::Desktop& desktop);
void LeftButtonUp(platform::Desktop& desktop);
void RightButtonDown(platform::Desktop& desktop);
void RightButtonUp(platform::Desktop& desktop);
// Right button down and up at once, no wait, no move.
void RightClick(platform::Desktop& desktop);
// n passes of: left down, wait 200 ms, left up, wait 200 ms. Nothing for n below 1.
void LeftClick(platform::Desktop& desktop, int n);
// n passes of: two down-and-up clicks 10 ms apart, wait 100 ms. Nothing for n below 1.
void DoubleClick(platform::Desktop& desktop, int n);

}  // namespace engine
