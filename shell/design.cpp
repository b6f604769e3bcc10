#include "shell/design.h"

#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

namespace shell {
namespace {

// The designed family when this desktop has it, else the family that stands in for it.
// Decided once: a family the desktop lacks would otherwise send every font of that family
// through the font configuration's substitution rules.
QString Family(const QString& designed, const QString& standIn) {
    return QFontDatabase::hasFamily(designed) ? designed : standIn;
}

QFont DesignFont(const QString& family, double points, bool bold) {
    QFont font;
    font.setFamily(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont ConsolasFont(double points, bool bold) {
    static const QString family =
        Family(QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"));
    return DesignFont(family, points, bold);
}

QFont YaheiFont(double points, bool bold) {
    static const QString family =
        Family(QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC"));
    return DesignFont(family, points, bold);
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
