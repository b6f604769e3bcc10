#include "ui/drag_form.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

// Follows the pointer for a window that the window manager cannot move: an application
// event filter that lives from the press until the left button is released.
class ManualMove : public QObject {
public:
    ManualMove(QWidget* window, QPoint cursor) : window_(window), offset_(cursor - window->pos()) {
        qApp->installEventFilter(this);
        QObject::connect(window, &QObject::destroyed, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!(mouse->buttons() & Qt::LeftButton)) {
                finish();
            } else if (window_) {
                window_->move(mouse->globalPosition().toPoint() - offset_);
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                finish();
        }
        return false;
    }

private:
    void finish() {
        qApp->removeEventFilter(this);
        deleteLater();
        window_ = nullptr;
    }

    QPointer<QWidget> window_;
    QPoint offset_;
};

}  // namespace

void DragForm(QWidget* window) {
    if (!window || window->isMaximized())
        return;
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    QWindow* handle = window->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    StartManualMove(window, QCursor::pos());
}

void StartManualMove(QWidget* window, QPoint cursor) {
    if (window)
        new ManualMove(window, cursor);
}

DragSurfaces::DragSurfaces(QWidget* window) : QObject(window), window_(window) {}

void DragSurfaces::add(QWidget* surface, bool wholeSurface) {
    surface->setProperty("tarnevik_whole_surface", wholeSurface);
    surface->installEventFilter(this);
}

bool DragSurfaces::eventFilter(QObject* watched, QEvent* event) {
    auto* surface = qobject_cast<QWidget*>(watched);
    if (!surface)
        return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool whole = surface->property("tarnevik_whole_surface").toBool();
            pressedSurface_ = nullptr;
            // A press that a child control let through is not a press on the surface.
            if (!whole && surface->childAt(mouse->position().toPoint()))
                return false;
            pressedSurface_ = surface;
            emit pressed(surface, mouse->button());
            return true;
        }
        case QEvent::MouseMove:
            if (surface != pressedSurface_)
                return false;
            // One move per press: the window manager (or the manual move) follows the
            // pointer from here until the button is released. The toolkit may replay a
            // move with the button still down once the window manager lets go; starting
            // a second move then would outlive the press.
            pressedSurface_ = nullptr;
            DragForm(window_);
            return true;
        case QEvent::MouseButtonRelease:
            pressedSurface_ = nullptr;
            return false;
        default:
            return false;
    }
}

}  // namespace ui
