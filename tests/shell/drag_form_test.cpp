// Moving a window with the pointer where the window manager does not move it.

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "ui/drag_form.h"

namespace {

// The event goes straight to the widget, bypassing the window system. A move names no button of
// its own, press and release name the left one, and `buttons` gives what is held.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    const QPoint local = widget->mapFromGlobal(global);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

TEST(ManualMove, WindowFollowsThePointerUntilRelease) {
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();

    // Grabbed at 10,10 inside the window, the window follows: a pointer at start+60,40 puts it at
    // start+50,30. After the release, moves no longer shift it.
    ui::StartManualMove(&window, start + QPoint(10, 10));
    SendMouse(&window, QEvent::MouseMove, start + QPoint(60, 40), Qt::LeftButton);
    EXPECT_EQ(window.pos(), start + QPoint(50, 30));
    SendMouse(&window, QEvent::MouseMove, start + QPoint(20, 90), Qt::LeftButton);
    EXPECT_EQ(window.pos(), start + QPoint(10, 80));
    SendMouse(&window, QEvent::MouseButtonRelease, start + QPoint(20, 90), Qt::NoButton);
    SendMouse(&window, QEvent::MouseMove, start + QPoint(300, 300), Qt::LeftButton);
    EXPECT_EQ(window.pos(), start + QPoint(10, 80));
}

}  // namespace
