/*
 * Emits clicked only when a left-button press is followed by a left-button release inside the
 * label's rectangle; pressed_ carries the press over to the release.
 */
#include "tools/keyword_list/click_area.h"

#include <QMouseEvent>

namespace keywordlist {

void ClickArea::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickArea::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared so that a later release without a fresh press cannot count as a click.
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

}  // namespace keywordlist
