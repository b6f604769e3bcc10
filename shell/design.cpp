#include "shell/design.h"

#include <QPalette>
#include <QWidget>

namespace shell {
namespace {

QFont DesignFont(const QStringList& families, double points, bool bold) {
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont ConsolasFont(double points, bool bold) {
    return DesignFont({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono")}, points,
                      bold);
}

QFont YaheiFont(double points, bool bold) {
    return DesignFont({QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC")}, points,
                      bold);
}

void PaintWidget(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette palette = widget->palette();
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, background);
    }
    if (text.isValid()) {
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(role, text);
        }
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace shell
