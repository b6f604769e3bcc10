#pragma once

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPoint>
#include <QWidget>
#include <vector>

namespace searchtest {

// A frameless, override-redirect window over the whole screen that shows an image pixel
// for pixel and records the mouse presses it receives (in screen coordinates).
class SceneWindow : public QWidget {
public:
    struct Press {
        Qt::MouseButton button;
        QPoint at;
        bool doubleClick;
    };

    explicit SceneWindow(const QImage& image) : image_(image) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                       Qt::WindowStaysOnTopHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, image.width(), image.height());
    }

    std::vector<Press> presses;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }
    void mousePressEvent(QMouseEvent* e) override {
        presses.push_back({e->button(), e->globalPosition().toPoint(), false});
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        presses.push_back({e->button(), e->globalPosition().toPoint(), true});
    }

private:
    QImage image_;
};

}  // namespace searchtest
