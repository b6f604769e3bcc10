/*
 * Decides drags and drops for an event filter through the two callbacks; every drag and drop event
 * is consumed, whether it is accepted or refused.
 */
#include "ui/drop_filter.h"

#include <QDropEvent>

namespace ui {

bool FilterDrop(QEvent* event, const std::function<bool(const QMimeData*)>& accepts,
                const std::function<void(const QMimeData*)>& dropped) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (accepts(drag->mimeData())) {
                drag->acceptProposedAction();
            } else {
                // A DragEnter that is ignored refuses the drag for this widget, so no Drop follows
                // until it enters again.
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (accepts(drop->mimeData())) {
                drop->acceptProposedAction();
                // dropped runs only once the action is accepted; a refused drop is still consumed.
                dropped(drop->mimeData());
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace ui
