/*
 * Implements the recording desktop. Each input or window call appends a worded event and its time
 * through record(). State-changing calls also update the tables the test set. Lookups go through
 * find(), which treats id 0 as no window. grabScreen copies from screenPixels and leaves
 * everything outside it as 0.
 */
#include "tests/support/recording_desktop.h"

namespace testsupport {
namespace {

// The return after the switch is reached only for a value outside the three enumerators, and it
// gives an empty name.
QString ButtonName(platform::MouseButton button) {
    switch (button) {
        case platform::MouseButton::Left:
            return QStringLiteral("left");
        case platform::MouseButton::Middle:
            return QStringLiteral("middle");
        case platform::MouseButton::Right:
            return QStringLiteral("right");
    }
    return {};
}

}  // namespace

// Both lists grow together, so events[i] happened times[i] milliseconds after construction.
void RecordingDesktop::record(const QString& event) {
    events << event;
    times << clock_.elapsed();
}

// Returns the first table entry with that id. Id 0 never matches, so a window left with the
// default id 0 cannot be found, moved, activated or closed.
RecordingDesktop::Window* RecordingDesktop::find(platform::WindowId window) {
    for (Window& w : windows)
        if (window != 0 && w.id == window)
            return &w;
    return nullptr;
}

std::optional<QPoint> RecordingDesktop::pointerPosition() {
    return pointer;
}

void RecordingDesktop::movePointer(int x, int y) {
    pointer = QPoint(x, y);
    record(QStringLiteral("move to %1,%2").arg(x).arg(y));
}

void RecordingDesktop::pressButton(platform::MouseButton button) {
    // No position is passed in, so the press is recorded at the last position stored by
    // movePointer (0,0 at the start).
    record(QStringLiteral("press %1 at %2,%3")
               .arg(ButtonName(button))
               .arg(pointer.x())
               .arg(pointer.y()));
}

void RecordingDesktop::releaseButton(platform::MouseButton button) {
    record(QStringLiteral("release %1 at %2,%3")
               .arg(ButtonName(button))
               .arg(pointer.x())
               .arg(pointer.y()));
}

void RecordingDesktop::keyDown(int virtualKey) {
    record(QStringLiteral("key down %1").arg(virtualKey));
}

void RecordingDesktop::keyUp(int virtualKey) {
    record(QStringLiteral("key up %1").arg(virtualKey));
}

std::optional<platform::WindowRect> RecordingDesktop::windowRect(platform::WindowId window) {
    if (const Window* w = find(window))
        return w->rect;
    return std::nullopt;
}

platform::WindowId RecordingDesktop::findWindowByTitle(const QString& title) {
    // An empty title never matches, not even a window with an empty title. Otherwise the topmost
    // window whose title is equal, ignoring case, wins.
    if (title.isEmpty())
        return 0;
    for (const Window& w : windows)
        if (w.title.compare(title, Qt::CaseInsensitive) == 0)
            return w.id;
    return 0;
}

platform::WindowId RecordingDesktop::firstWindowOfProcess(long pid) {
    for (const Window& w : windows)
        if (w.pid == pid)
            return w.id;
    return 0;
}

void RecordingDesktop::activateWindow(platform::WindowId window) {
    // The event is recorded for any id, but only a window in the table becomes active; an unknown
    // id leaves active as it was.
    record(QStringLiteral("activate %1").arg(window));
    if (find(window))
        active = window;
}

void RecordingDesktop::maximizeWindow(platform::WindowId window) {
    record(QStringLiteral("maximize %1").arg(window));
}

void RecordingDesktop::minimizeWindow(platform::WindowId window) {
    record(QStringLiteral("minimize %1").arg(window));
}

void RecordingDesktop::hideWindow(platform::WindowId window) {
    record(QStringLiteral("hide %1").arg(window));
}

void RecordingDesktop::showWindow(platform::WindowId window) {
    record(QStringLiteral("show %1").arg(window));
}

void RecordingDesktop::moveWindow(platform::WindowId window, int x, int y) {
    record(QStringLiteral("move %1 to %2,%3").arg(window).arg(x).arg(y));
    if (Window* w = find(window)) {
        // Keeps the width and height: a rect {10,20,110,70} moved to 5,6 becomes {5,6,105,56}.
        w->rect = {x, y, x + w->rect.right - w->rect.left, y + w->rect.bottom - w->rect.top};
    }
}

bool RecordingDesktop::requestClose(platform::WindowId window) {
    record(QStringLiteral("close %1").arg(window));
    const qsizetype before = windows.size();
    // The size comparison shows whether anything was removed, so closing id 0 or an unknown id
    // records the event and returns false.
    windows.removeIf([&](const Window& w) { return window != 0 && w.id == window; });
    return windows.size() != before;
}

bool RecordingDesktop::windowGone(platform::WindowId window) {
    return !find(window);
}

std::unique_ptr<platform::ScreenPixels> RecordingDesktop::grabScreen(int x, int y, int w, int h) {
    record(QStringLiteral("grab %1,%2 %3x%4").arg(x).arg(y).arg(w).arg(h));
    platform::BgrxImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            // Coordinates are computed in long long so that x + col cannot overflow int. A grab at
            // -2,0 that is 4 wide fills only its columns 2 and 3, from screen columns 0 and 1.
            const long long sx = static_cast<long long>(x) + col;
            const long long sy = static_cast<long long>(y) + row;
            if (sx >= 0 && sy >= 0 && sx < screenPixels.width && sy < screenPixels.height)
                image.pixels[static_cast<std::size_t>(row) * w + col] =
                    screenPixels.at(static_cast<int>(sx), static_cast<int>(sy));
        }
    }
    return std::make_unique<platform::CopiedScreenPixels>(std::move(image));
}

}  // namespace testsupport
