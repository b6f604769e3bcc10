#pragma once

#include <QLabel>

namespace ui {

// A picture or caption that answers a click of the left button: pressed and released
// over it, as a click on an image control is.
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace ui
