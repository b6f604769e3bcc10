#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace ui {

// Moving a borderless window by pressing the left button on one of its drag surfaces
// (a title strip, a panel's background) and dragging.

// Hands the move of `window` to the window manager, which moves it with the pointer until
// the left button is released. Does nothing while the left button is up or when the
// window is maximised. Where the window manager cannot move windows, the window follows
// the pointer itself (StartManualMove).
void DragForm(QWidget* window);

// Makes `window` follow the pointer from `cursor` (a global position) until the left
// button is released: every mouse move of the program moves the window by as much as the
// pointer moved.
void StartManualMove(QWidget* window, QPoint cursor);

// The drag surfaces of one window. A press on a surface (on its background only, unless
// the whole surface counts) belongs to the surface, and every mouse move that follows it
// while the button is held calls DragForm. Child controls on a surface keep their own
// mouse handling: a press that began on them drags nothing.
class DragSurfaces : public QObject {
    Q_OBJECT

public:
    explicit DragSurfaces(QWidget* window);

    // `wholeSurface`: the surface drags whatever part of it is pressed (a title label);
    // otherwise only its background does (a panel holding controls).
    void add(QWidget* surface, bool wholeSurface);

signals:
    // Any button was pressed on `surface`.
    void pressed(QWidget* surface, Qt::MouseButton button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QPointer<QWidget> pressedSurface_;
};

}  // namespace ui
