#pragma once

#include <QWidget>
#include <memory>

#include "browser/command_line.h"

namespace ui {
class WindowStrips;
}  // namespace ui

class QWebEngineView;

namespace browser {

// browser's one window: a borderless white window holding a web view, framed by a dark
// title strip, two side strips and a bottom strip, with a close picture at the top right.
// It is dragged by its title strip and its left strip. The close picture, Esc anywhere in
// the window and a request to close the window end the program.
class BrowserWindow : public QWidget {
    Q_OBJECT

public:
    BrowserWindow();
    ~BrowserWindow() override;

    // Start-up: sizes, places and shows the window, and writes or opens the page, as the
    // command line asked.
    void Start(const Request& request);

    // Writes `html` unchanged into a fresh blank page of the web view, once the blank page
    // has loaded. The document is left open, as a page written in one go is.
    void WritePage(const QString& html);
    // Sizes the web view to w x h pixels, fits the window and its strips around it,
    // centres the window on the screen and shows it (once the web view can draw).
    void FitViewAndShow(int w, int h);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lays the controls out for a window of `width` x `height` twips.
    void FitStrips(int width, int height);
    // FitViewAndShow without showing.
    void SizeView(int w, int h);
    // The window is mapped once, when the web view has its drawing surface.
    void ShowOnceViewIsReady();
    void ViewSurfaceReady();
    // Shows the window and gives it the keyboard.
    void ShowActive();
    // Writes the requested HTML, or opens the requested address.
    void ShowContent(const Request& request);
    void EndProgram();

    std::unique_ptr<ui::WindowStrips> strips_;
    QWebEngineView* view_ = nullptr;

    QString pendingHtml_;
    bool writePending_ = false;
    bool surfacePending_ = false;  // a page was asked for; the view's surface is not there yet
    bool showWanted_ = false;
};

}  // namespace browser
