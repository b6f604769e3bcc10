/*
 * Draws the help picture on a ui::Blank square: a white ring inset by an eighth of the size,
 * around a bold "?". For example, size 20 gives a 2.5-pixel inset and a 12-pixel font.
 */
#include "tools/keyword_list/pictures.h"

#include <QPainter>

#include "ui/pictures.h"

namespace keywordlist {

QPixmap HelpPicture(int size) {
    QPixmap pixmap = ui::Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, size / 12.0));
    const qreal m = size / 8.0;
    p.drawEllipse(QRectF(m, m, size - 2 * m, size - 2 * m));
    QFont font = p.font();
    font.setPixelSize(size * 3 / 5);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
    return pixmap;
}

}  // namespace keywordlist
