#pragma once

#include <QLabel>

namespace keywordlist {

// A picture or caption that acts as a button: a left-button press and release over it,
// as a click on an image control or a label is.
class ClickArea : public QLabel {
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

}  // namespace keywordlist
