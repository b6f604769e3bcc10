#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QLineEdit;
class QWidget;

namespace ui {

// Measures, colours and fonts of the windows as they were designed: places and sizes in
// twips (15 to a pixel), colours as RGB, fonts by their designed family with the family
// that stands in for it on this desktop.

constexpr int Twips(int twips) {
    return twips / 15;
}

constexpr QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

// "Consolas", else "DejaVu Sans Mono".
QFont ConsolasFont(double points, bool bold);
// "微软雅黑", else "Noto Sans CJK SC".
QFont YaheiFont(double points, bool bold);

// Sets the background (and, when valid, the text colour) of a widget through its palette.
// Disabled text is greyed: half way between the text colour and the background.
void PaintWidget(QWidget* widget, const QColor& background, const QColor& text = QColor());

// Makes the font of a one-line box (set at its designed size, the box at its designed
// size) smaller until a line of it fits inside the box, so that no typed character is cut:
// the family that stands in for a designed one may be taller at the same size.
void FitFontToBox(QLineEdit* box);

}  // namespace ui
