/*
 * Keeps the process-wide desktop that CurrentDesktop hands to the commands, starting at a built-in
 * desktop with no display behind it. SetDesktop swaps the pointer, and null puts the built-in one
 * back, so CurrentDesktop always has a desktop to dereference.
 */
#include "engine/current_desktop.h"

namespace engine {
namespace {

// Every query answers nothing (no pointer position, window id 0, no rectangle, no screen size) and
// every action does nothing.
class AbsentDesktop final : public platform::Desktop {
public:
    std::optional<QPoint> pointerPosition() override { return std::nullopt; }
    void movePointer(int, int) override {}
    void pressButton(platform::MouseButton) override {}
    void releaseButton(platform::MouseButton) override {}
    void keyDown(int) override {}
    void keyUp(int) override {}
    platform::WindowId activeWindow() override { return 0; }
    platform::WindowId windowUnderPointer() override { return 0; }
    std::optional<platform::WindowRect> windowRect(platform::WindowId) override {
        return std::nullopt;
    }
    platform::WindowId findWindowByTitle(const QString&) override { return 0; }
    platform::WindowId firstWindowOfProcess(long) override { return 0; }
    void activateWindow(platform::WindowId) override {}
    void maximizeWindow(platform::WindowId) override {}
    void minimizeWindow(platform::WindowId) override {}
    void hideWindow(platform::WindowId) override {}
    void showWindow(platform::WindowId) override {}
    void moveWindow(platform::WindowId, int, int) override {}
    // requestClose answers false and windowGone true, so SendCloseMessage returns without waiting.
    bool requestClose(platform::WindowId) override { return false; }
    bool windowGone(platform::WindowId) override { return true; }
    std::optional<QSize> screenSize() override { return std::nullopt; }
    // Black pixels, as a capture without a display gives.
    std::unique_ptr<platform::ScreenPixels> grabScreen(int, int, int w, int h) override {
        platform::BgrxImage black;
        black.width = w;
        black.height = h;
        // The product is taken in size_t so large sizes do not overflow int; 1920 by 1080 gives
        // 2,073,600 zero pixels.
        black.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        return std::make_unique<platform::CopiedScreenPixels>(std::move(black));
    }
};

// Has static storage, so g_desktop points at it from start-up, before any SetDesktop call.
AbsentDesktop g_absent;
platform::Desktop* g_desktop = &g_absent;

}  // namespace

platform::Desktop& CurrentDesktop() {
    return *g_desktop;
}

void SetDesktop(platform::Desktop* desktop) {
    g_desktop = desktop ? desktop : &g_absent;
}

}  // namespace engine
