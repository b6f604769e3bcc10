#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "download/download.h"

namespace ui {
class EscapeKeyFilter;
class WindowStrips;
}  // namespace ui

class QLabel;
class QPushButton;

namespace library {
class PackageInstaller;
}

namespace store {

class StoreLinks;
class WebView;

// The store window: a borderless window around a web view that shows the maker's store
// page and, for `file.call` and the clipboard page channel, any HTML page. It also carries
// the store package install: a package `<name>.wfp` is downloaded from the maker's
// download host with the download control and handed to the library's package installer.
//
// One per process, made on first use (never at start-up, so that the web engine starts
// only when a page is shown); closing it only hides it. Each hiding switches the
// clipboard page channel off and clears the page.
//
// Its widgets are named for tests: the strips of WindowStrips, "loadingPanel" with its
// label "loadingLabel", the hidden layout button "fitButton", and the download control
// "download".
class StoreWindow : public QWidget {
    Q_OBJECT

public:
    StoreWindow(std::unique_ptr<StoreLinks> links, library::PackageInstaller& installer,
                QWidget* owner);
    ~StoreWindow() override;

    // Lays the window out around the web view, centres it and shows it.
    void FitAndShow();

    // Downloads again the package last asked for and installs it under its own name,
    // replacing the installed workflow once the new one is unpacked (the prompt's
    // Overwrite).
    void ReinstallPackage();
    // Downloads the package last asked for and installs it under the local name `name`
    // (the prompt's other name, or a name not installed yet).
    void InstallPackageAs(const QString& name);
    // Both do nothing while a download runs, and for a package or local name that is no
    // plain workflow name.

    // The store page asks for the package `name`: it is downloaded and installed when no
    // workflow of that name exists, else the installer asks first. Ignored while a
    // download runs and for a name that is no plain folder name.
    void RequestPackage(const QString& name);
    // The package last asked for.
    const QString& PackageName() const { return packageName_; }

    // The web view: its document and its address.
    WebView& View() { return *view_; }
    void Navigate(const QString& address);
    // The document shown becomes `html`, written as it stands; or empty.
    void WritePage(const QString& html);
    void ClearPage();
    // The view's size in twips (15 to a pixel). Sets either side; a side not given keeps
    // its size.
    void SetViewSize(std::optional<int> widthTwips, std::optional<int> heightTwips);

    // The loading panel ("Loading...") over the view, shown while a page is awaited.
    void SetLoadingShown(bool shown);

    // The download control.
    download::Download& Download() { return *download_; }

    // Esc, the close picture and a close request: the clipboard page channel is switched
    // off, the window hidden and the page cleared.
    void HideWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    void LoadClosePicture();
    void MakeWebView();
    void StartDownload(const QString& package, const QString& localName);
    void ShowDownloadState(download::Download::State state);
    void InstallDownloadedPackage();
    bool AllowNavigation(const QUrl& target);
    void OpenNewWindowAddress(const QUrl& target);

    std::unique_ptr<StoreLinks> links_;
    library::PackageInstaller& installer_;
    std::unique_ptr<WebView> view_;
    std::unique_ptr<ui::WindowStrips> strips_;
    ui::EscapeKeyFilter* escapeKey_ = nullptr;
    QWidget* loadingPanel_ = nullptr;
    QLabel* loadingLabel_ = nullptr;
    QPushButton* fitButton_ = nullptr;
    download::Download* download_ = nullptr;
    QString packageName_;
    bool replaceInstalled_ = false;
    int viewWidth_ = 16005;
    int viewHeight_ = 8370;
};

}  // namespace store
