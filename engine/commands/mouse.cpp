#include "engine/commands/mouse.h"

#include "engine/commands/commands.h"

namespace engine {

void MoveCursorTo(const QString& x, const QString& y) {
    (void)x;
    (void)y;
}
void MoveCursorTo(int x, int y) {
    (void)x;
    (void)y;
}
void MoveCursorBy(const QString& dx, const QString& dy) {
    (void)dx;
    (void)dy;
}
QString GetCursorXY() { return {}; }
void LeftButtonDown() {}
void LeftButtonUp() {}
void RightButtonDown() {}
void RightButtonUp() {}
void RightClick() {}
void LeftClick(int n) { (void)n; }
void DoubleClick(int n) { (void)n; }

void RunMouseCommand(const QString& sub, const QString& args) {
    (void)sub;
    (void)args;
}

}  // namespace engine
