#pragma once

#include <QObject>
#include <functional>

class QFont;
class QLabel;
class QString;
class QWidget;

namespace ui {

class ClickLabel;

// The frame of a borderless window that shows a web page (the store window, the browser):
// a dark title strip holding the caption, strips down the left and right sides and along
// the bottom, and a close picture near the top right corner. The title strip and the left
// strip drag the window. The strips are named "titleStrip", "leftStrip", "rightStrip" and
// "bottomStrip", the close picture "closePicture".
class WindowStrips {
public:
    // Where the strips begin along the window's edges, in twips: the left end of the title
    // strip, the tops of the side strips, the left end of the bottom strip, and the top of
    // the close picture.
    struct Edges {
        int titleLeft = 0;
        int leftTop = 0;
        int rightTop = 0;
        int bottomLeft = 0;
        int closeTop = 0;
    };

    // Makes the strips and the close picture (300 x 300 twips, without a picture yet) on
    // `window`, laid out for its present size.
    WindowStrips(QWidget* window, const QString& caption, const QFont& font, const Edges& edges);

    // Lays the strips and the close picture out along the edges of a window of
    // `width` x `height` twips: the side strips as tall as the window, the bottom strip as
    // wide, the close picture 400 twips left of the right edge.
    void Fit(int width, int height);
    // Raises the side and bottom strips, then the title and left strips, then the close
    // picture above every other control of the window.
    void Raise();

    QLabel* Title() const { return title_; }
    ClickLabel* CloseButton() const { return close_; }

private:
    QWidget* window_;
    Edges edges_;
    QLabel* title_;
    QLabel* left_;
    QLabel* right_;
    QLabel* bottom_;
    ClickLabel* close_;
};

// Esc pressed in `window`, whichever of its widgets has the focus (a web view included),
// calls `onEscape` and goes no further: the window sees the key before its controls do.
// It listens to the whole application's events while switched on.
class EscapeKeyFilter : public QObject {
public:
    EscapeKeyFilter(QWidget* window, std::function<void()> onEscape);
    ~EscapeKeyFilter() override;

    void SetListening(bool listening);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void()> onEscape_;
    bool listening_ = false;
};

}  // namespace ui
