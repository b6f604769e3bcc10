#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "ui/click_label.h"

class QLabel;
class QPushButton;
class DragSurfaces;

namespace store {
class StoreLinks;
class WebView;
class WinHttpDown;
}  // namespace store

// The store window `webbox`: a borderless window around the web view `llq` that shows the
// maker's store page and, for `file.call` and the clipboard page channel, any HTML page.
// It also carries the store package install: XzSet downloads `<name>.wfp` from the
// maker's download host with the download control `WinHttpDown1`, and the completed
// download is unpacked into config/apps/<name>, listed and saved.
//
// One per process, made on first use (never at start-up, so that the web engine starts
// only when a page is shown); closing it only hides it. Each hiding switches the
// clipboard page channel off and clears the page.
class webbox : public QWidget {
    Q_OBJECT

public:
    webbox(std::unique_ptr<store::StoreLinks> links, QWidget* owner);
    ~webbox() override;

    // Lays the window out around the web view, centres it and shows it.
    void Command1_Click();
    // The text of `url` after the first occurrence of `kw`, whose "\" become "/" (in the
    // caller's text too). When `kw` does not occur: the last (length of url - length of kw
    // + 1) characters.
    static QString repurl(const QVariant& url, QString& kw);
    // `url` cut after its second "#": the two parts; an empty list with fewer than two.
    static QStringList ShellUrl(const QVariant& url);
    // Downloads the store package `PackageName` and installs it. Mode 0: again under its
    // own name, replacing the installed workflow once the new one is unpacked; mode 1:
    // under the local name `name`. Does nothing while a download runs, and for a package
    // or local name that is no plain workflow name.
    void XzSet(int16_t mode, const QString& name);
    // Blanks the view, waits (handling events) until it has loaded, then writes `html`.
    void webw(const QVariant& html);

    // The store page asks for the package `name`: it is downloaded and installed when no
    // workflow of that name exists, else the prompt window asks first. Ignored while a
    // download runs and for a name that is no plain folder name.
    void RequestPackage(const QString& name);
    const QString& PackageName() const { return PackageName_; }

    // The web view: its document, its address, and its size in twips (15 to a pixel).
    store::WebView& llq() { return *llq_; }
    void Navigate(const QString& address);
    int llqWidth() const { return llqWidth_; }
    int llqHeight() const { return llqHeight_; }
    // Sets either side; a side not given keeps its size.
    void SetViewSize(std::optional<int> widthTwips, std::optional<int> heightTwips);

    // Esc, the close icon and a close request: the clipboard page channel is switched
    // off, the window hidden and the page cleared.
    void HideWindow();

    // Controls, by their designed names: the title strip and left strip `wei`, the right
    // and bottom strips `weia`, the close picture, the loading panel with its label and
    // the hidden layout button.
    QLabel* wei[2] = {};
    QWidget* weia[2] = {};
    ClickLabel* Image1 = nullptr;
    QWidget* loadimgbox = nullptr;
    QLabel* loadt = nullptr;
    QPushButton* Command1 = nullptr;
    store::WinHttpDown* WinHttpDown1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    void Form_Load();
    void MakeWebView();
    void WinHttpDown1_StateChanged(int16_t State);
    void Install();
    bool AcceptsPackageName(const QString& name) const;
    bool llq_BeforeNavigate(const QUrl& target);
    void llq_NewWindow2(const QUrl& target);

    std::unique_ptr<store::StoreLinks> links_;
    std::unique_ptr<store::WebView> llq_;
    DragSurfaces* dragSurfaces_ = nullptr;
    QString PackageName_;
    bool replaceInstalled_ = false;
    int llqWidth_ = 16005;
    int llqHeight_ = 8370;
};

// The position (counted from 1) of the second occurrence of `find` in `text`, searched
// again from the end of the first; 0 when it occurs fewer than two times.
int FindSecondOccurrence(const QString& text, const QString& find);
