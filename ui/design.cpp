#include "ui/design.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

namespace ui {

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
        const QColor greyed((text.red() + background.red()) / 2,
                            (text.green() + background.green()) / 2,
                            (text.blue() + background.blue()) / 2);
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(role, text);
            palette.setColor(QPalette::Disabled, role, greyed);
        }
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void FitFontToBox(QLineEdit* box) {
    // The inside of the box, where its text is drawn and cut off: the box without its frame
    // and text margins.
    QStyleOptionFrame frame;
    frame.initFrom(box);
    frame.rect = box->rect();
    frame.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box) : 0;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    const QRect inside =
        box->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box) - box->textMargins();
    QFont font = box->font();
    // A line takes the font's height: its ascent, for the tallest letters, and its descent,
    // for "g", "j", "p", "q", "y" and "_".
    constexpr double kStep = 0.25;
    constexpr double kSmallest = 6;
    while (QFontMetrics(font).height() > inside.height() && font.pointSizeF() - kStep >= kSmallest)
        font.setPointSizeF(font.pointSizeF() - kStep);
    box->setFont(font);
}

}  // namespace ui
