/*
 * Builds the dark strips and close picture that frame a borderless window, laid out in twips, plus
 * a filter that catches Esc for one window. The constructor creates the labels, lays them out once
 * through Fit and lets the title and left strips drag the window. EscapeKeyFilter watches the
 * whole application only while listening.
 */
#include "ui/window_strip.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include "ui/click_label.h"
#include "ui/design.h"
#include "ui/drag_form.h"

namespace ui {

namespace {

const QColor kStripColour(64, 64, 64);

QLabel* MakeStrip(QWidget* window, const char* name) {
    auto* strip = new QLabel(window);
    strip->setObjectName(QLatin1String(name));
    ui::PaintWidget(strip, kStripColour, Qt::white);
    return strip;
}

}  // namespace

WindowStrips::WindowStrips(QWidget* window, const QString& caption, const QFont& font,
                           const Edges& edges)
    : window_(window), edges_(edges) {
    title_ = MakeStrip(window, "titleStrip");
    title_->setText(caption);
    title_->setFont(font);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    left_ = MakeStrip(window, "leftStrip");
    right_ = MakeStrip(window, "rightStrip");
    bottom_ = MakeStrip(window, "bottomStrip");
    close_ = new ClickLabel(window);
    close_->setObjectName(QStringLiteral("closePicture"));
    close_->resize(Twips(300), Twips(300));
    // Converts the window's pixel size to twips at 15 per pixel: an 800-pixel-wide window gives
    // Fit 12000.
    Fit(window->width() * 15, window->height() * 15);

    auto* drag = new DragSurfaces(window);
    drag->add(title_, true);
    drag->add(left_, true);
}

void WindowStrips::Fit(int width, int height) {
    title_->setGeometry(TwipsRect(edges_.titleLeft, 0, width - edges_.titleLeft, 405));
    left_->setGeometry(TwipsRect(0, edges_.leftTop, 100, height));
    right_->setGeometry(TwipsRect(width - 100, edges_.rightTop, 100, height));
    bottom_->setGeometry(TwipsRect(edges_.bottomLeft, height - 100, width, 100));
    // The 300-twip picture at width - 400 ends 100 twips short of the edge, where the right strip
    // begins; at width 12000 it spans 11600 to 11900.
    close_->move(Twips(width - 400), Twips(edges_.closeTop));
}

void WindowStrips::Raise() {
    // Each raise goes on top of the last, so the title and left strips cover the right and bottom
    // strips where they overlap.
    for (QWidget* widget : {right_, bottom_, title_, left_})
        widget->raise();
    close_->raise();
}

EscapeKeyFilter::EscapeKeyFilter(QWidget* window, std::function<void()> onEscape)
    : QObject(window), window_(window), onEscape_(std::move(onEscape)) {}

// Removes the application-wide filter so it does not outlive this object.
EscapeKeyFilter::~EscapeKeyFilter() {
    SetListening(false);
}

void EscapeKeyFilter::SetListening(bool listening) {
    // Skipping an unchanged state keeps the filter from being installed twice or removed when
    // absent.
    if (listening == listening_ || !qApp)
        return;
    listening_ = listening;
    if (listening)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool EscapeKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Compares top-level windows, so Esc in any child widget counts, while keys in other windows
    // pass on.
    if (!widget || widget->window() != window_)
        return false;
    onEscape_();
    return true;
}

}  // namespace ui
