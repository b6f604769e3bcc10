#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QStringList>

#include "platform/desktop.h"

namespace testsupport {

// A desktop that records every event it is sent, in order, and answers queries from tables
// the test sets. Events are recorded in words:
//   "move to 300,200"            the pointer placed
//   "press left at 300,200"      a button down (left, middle, right), at the pointer
//   "release left at 300,200"    a button up
//   "key down 17", "key up 17"   a key by its virtual-key code
//   "activate 42", "maximize 42", "minimize 42", "hide 42", "show 42", "close 42",
//   "move 42 to 5,6"             window operations, whatever the id (0 and unknown ids too)
//   "grab 0,0 1920x1080"         a rectangle of the screen read
// The tables follow what the events do: the pointer moves, a moved window keeps its size, a
// closed window is gone, an activated window becomes the active one.
class RecordingDesktop final : public platform::Desktop {
public:
    struct Window {
        platform::WindowId id = 0;
        QString title;
        platform::WindowRect rect;
        long pid = 0;
    };

    RecordingDesktop() { clock_.start(); }

    // What was sent, and when: milliseconds since the desktop was made, one per event.
    QStringList events;
    QList<qint64> times;
    void clearEvents() {
        events.clear();
        times.clear();
    }

    // The tables.
    QPoint pointer{0, 0};
    QList<Window> windows;  // topmost first
    platform::WindowId active = 0;
    platform::WindowId underPointer = 0;
    std::optional<QSize> screen = QSize(1920, 1080);
    platform::BgrxImage screenPixels;  // the screen's content from (0, 0); black beyond it

    std::optional<QPoint> pointerPosition() override;
    void movePointer(int x, int y) override;
    void pressButton(platform::MouseButton button) override;
    void releaseButton(platform::MouseButton button) override;
    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;
    platform::WindowId activeWindow() override { return active; }
    platform::WindowId windowUnderPointer() override { return underPointer; }
    std::optional<platform::WindowRect> windowRect(platform::WindowId window) override;
    platform::WindowId findWindowByTitle(const QString& title) override;
    platform::WindowId firstWindowOfProcess(long pid) override;
    void activateWindow(platform::WindowId window) override;
    void maximizeWindow(platform::WindowId window) override;
    void minimizeWindow(platform::WindowId window) override;
    void hideWindow(platform::WindowId window) override;
    void showWindow(platform::WindowId window) override;
    void moveWindow(platform::WindowId window, int x, int y) override;
    bool requestClose(platform::WindowId window) override;
    bool windowGone(platform::WindowId window) override;
    std::optional<QSize> screenSize() override { return screen; }
    std::unique_ptr<platform::ScreenPixels> grabScreen(int x, int y, int w, int h) override;

private:
    void record(const QString& event);
    Window* find(platform::WindowId window);

    QElapsedTimer clock_;
};

}  // namespace testsupport
