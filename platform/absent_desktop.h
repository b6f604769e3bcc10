#pragma once

#include "platform/desktop.h"

namespace platform {

// A desktop that is not there, as on a machine without a display: events go nowhere,
// queries answer nothing (no pointer, no window, no screen size) and a grabbed rectangle is
// black. It holds no state, so one serves everybody.
class AbsentDesktop final : public Desktop {
public:
    std::optional<QPoint> pointerPosition() override { return std::nullopt; }
    void movePointer(int, int) override {}
    void pressButton(MouseButton) override {}
    void releaseButton(MouseButton) override {}
    void keyDown(int) override {}
    void keyUp(int) override {}
    WindowId activeWindow() override { return 0; }
    WindowId windowUnderPointer() override { return 0; }
    std::optional<WindowRect> windowRect(WindowId) override { return std::nullopt; }
    WindowId findWindowByTitle(const QString&) override { return 0; }
    WindowId firstWindowOfProcess(long) override { return 0; }
    void activateWindow(WindowId) override {}
    void maximizeWindow(WindowId) override {}
    void minimizeWindow(WindowId) override {}
    void hideWindow(WindowId) override {}
    void showWindow(WindowId) override {}
    void moveWindow(WindowId, int, int) override {}
    bool requestClose(WindowId) override { return false; }
    bool windowGone(WindowId) override { return true; }
    std::optional<QSize> screenSize() override { return std::nullopt; }
    std::unique_ptr<ScreenPixels> grabScreen(int x, int y, int w, int h) override;
};

// The one absent desktop.
Desktop& NoDesktop();

}  // namespace platform
