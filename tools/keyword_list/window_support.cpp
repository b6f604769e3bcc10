#include "tools/keyword_list/window_support.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QWidget>

namespace keywordlist {

QString DroppedText(const QMimeData* data) {
    if (!data)
        return {};
    const QList<QUrl> urls = data->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile())
        return urls.first().toLocalFile();
    // hasText() holds for addresses as well; their text form keeps "{" "}" encoded.
    if (data->hasFormat(QStringLiteral("text/plain")))
        return data->text();
    return urls.isEmpty() ? QString()
                          : urls.first().toString(QUrl::PrettyDecoded | QUrl::DecodeReserved);
}

bool CanDrop(const QMimeData* data) {
    return data && (data->hasText() || data->hasUrls());
}

bool FilterDrop(QEvent* event, const std::function<void(const QMimeData*)>& dropped) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (CanDrop(drag->mimeData())) {
                drag->acceptProposedAction();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (CanDrop(drop->mimeData())) {
                drop->acceptProposedAction();
                dropped(drop->mimeData());
            }
            return true;
        }
        default:
            return false;
    }
}

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    window->move(area.x() + (area.width() - window->width()) / 2,
                 area.y() + (area.height() - window->height()) / 2);
}

}  // namespace keywordlist
