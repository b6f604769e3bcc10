#pragma once

namespace platform::pointer {

// The pointer in physical screen pixels of the root window, on the program's own X
// connection. Events are synthesised with XTest and synced, so they have reached the
// server when a call returns. Without an X server the calls do nothing and Position
// answers false.

bool Position(int* x, int* y);
void MoveTo(int x, int y);

enum class Button { Left = 1, Middle = 2, Right = 3 };
void Press(Button button);
void Release(Button button);

}  // namespace platform::pointer
