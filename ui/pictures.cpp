/*
 * Draws the program's small pictures with QPainter on the transparent squares that Blank makes;
 * each scales with its size, but the icon is fixed at 64 pixels.
 */
#include "ui/pictures.h"

#include <QPainter>

namespace ui {

QPixmap Blank(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon ProgramIcon() {
    QPixmap pixmap = Blank(64);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(64, 64, 64));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    p.setBrush(QColor(255, 255, 192));
    p.drawRect(QRectF(14, 14, 36, 9));  // a "T"
    p.drawRect(QRectF(27, 14, 10, 36));
    return QIcon(pixmap);
}

QPixmap MorePicture(int size) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    // At size 40 the dots have radius 4 and sit at heights 10, 20 and 30 on the line x = 20.
    const qreal r = size / 10.0;
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(size / 2.0, size * (i + 1) / 4.0), r, r);
    return pixmap;
}

QPixmap ClosePicture(int size) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, size / 8.0, Qt::SolidLine, Qt::RoundCap));
    // At size 32 the margin is 8 and the pen 4 wide, so the lines run from (8,8) to (24,24) and
    // from (24,8) to (8,24).
    const qreal m = size / 4.0;
    p.drawLine(QPointF(m, m), QPointF(size - m, size - m));
    p.drawLine(QPointF(size - m, m), QPointF(m, size - m));
    return pixmap;
}

}  // namespace ui
