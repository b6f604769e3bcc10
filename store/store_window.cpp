#include "store/store_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "download/download.h"
#include "platform/opener.h"
#include "platform/window_hints.h"
#include "store/store_links.h"
#include "store/web_view.h"
#include "store/web_view_loader.h"
#include "ui/centre.h"
#include "ui/click_label.h"
#include "ui/design.h"
#include "ui/drag_form.h"
#include "ui/window_strip.h"

using ui::Twips;
using ui::TwipsRect;

namespace store {
namespace {

// Stands in for the web view when the plugin cannot be loaded (or is refused for root):
// a white panel with the reason; the window, its layout and the installs still work.
class NoWebView : public WebView {
public:
    NoWebView(QWidget* parent, const QString& why) {
        label_ = new QLabel(why, parent);
        label_->setAlignment(Qt::AlignCenter);
        label_->setWordWrap(true);
        ui::PaintWidget(label_, Qt::white, Qt::darkGray);
    }
    QWidget* Widget() override { return label_; }
    void Navigate(const QString& address) override { address_ = QUrl(address); }
    int ReadyState() const override { return 4; }
    void Write(const QString&) override {}
    void Clear() override {}
    QUrl Address() const override { return address_; }
    void PageText(const std::function<void(const QString&)>& done) override { done({}); }
    void PageHtml(const std::function<void(const QString&)>& done) override { done({}); }

private:
    QLabel* label_;
    QUrl address_;
};

}  // namespace

StoreWindow::StoreWindow(std::unique_ptr<StoreLinks> links, library::PackageInstaller& installer,
                         QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint),
      links_(std::move(links)),
      installer_(installer) {
    setWindowTitle(QStringLiteral("Tarnevik Run"));
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(Twips(16185), Twips(9195));
    ui::PaintWidget(this, Qt::white);
    BuildControls();
    LoadClosePicture();
}

StoreWindow::~StoreWindow() {
    // The web view goes first: its page must not outlive the window it reports to.
    view_.reset();
}

void StoreWindow::BuildControls() {
    MakeWebView();
    view_->Widget()->setGeometry(TwipsRect(105, 345, viewWidth_, viewHeight_));

    // As designed: the left strip begins inside the title strip, the right strip a pixel
    // above the window, the bottom strip a pixel right of its left edge.
    strips_ = std::make_unique<ui::WindowStrips>(
        this, QStringLiteral(" Tarnevik One"), ui::ConsolasFont(10.5, true),
        ui::WindowStrips::Edges{
            .titleLeft = 0, .leftTop = 255, .rightTop = -15, .bottomLeft = 15, .closeTop = 30});
    connect(strips_->CloseButton(), &ui::ClickLabel::clicked, this, &StoreWindow::HideWindow);

    loadingPanel_ = new QWidget(this);
    loadingPanel_->setObjectName(QStringLiteral("loadingPanel"));
    loadingPanel_->setGeometry(TwipsRect(1005, 2220, 11565, 2505));
    ui::PaintWidget(loadingPanel_, Qt::white, Qt::black);
    loadingLabel_ = new QLabel(QStringLiteral("Loading..."), loadingPanel_);
    loadingLabel_->setObjectName(QStringLiteral("loadingLabel"));
    loadingLabel_->setGeometry(TwipsRect(300, 435, 11460, 1650));
    loadingLabel_->setAlignment(Qt::AlignCenter);
    loadingLabel_->setFont(ui::ConsolasFont(72, false));
    loadingPanel_->hide();

    fitButton_ = new QPushButton(QStringLiteral("浏览器款高"), this);
    fitButton_->setObjectName(QStringLiteral("fitButton"));
    fitButton_->setGeometry(TwipsRect(13005, 4650, 1725, 735));
    fitButton_->hide();
    connect(fitButton_, &QPushButton::clicked, this, &StoreWindow::FitAndShow);

    download_ = new download::Download(this);
    download_->setObjectName(QStringLiteral("download"));
    connect(download_, &download::Download::StateChanged, this, &StoreWindow::ShowDownloadState);

    loadingPanel_->raise();
    strips_->Raise();

    // Key preview while shown: Esc reaches the window before any control, the web view
    // included.
    escapeKey_ = new ui::EscapeKeyFilter(this, [this] { HideWindow(); });
}

void StoreWindow::MakeWebView() {
    QString why;
    if (WebViewFactory* factory = LoadWebViewFactory(&why))
        view_.reset(factory->CreateWebView(this));
    if (!view_)
        view_ = std::make_unique<NoWebView>(this, why);
    view_->NavigationFilter = [this](const QUrl& target) { return AllowNavigation(target); };
    view_->NewWindow = [this](const QUrl& target) { OpenNewWindowAddress(target); };
}

// The close picture: the picture of the hotkey dialog's close icon.
void StoreWindow::LoadClosePicture() {
    ui::ClickLabel* button = strips_->CloseButton();
    const QPixmap close = links_->ClosePicture();
    button->setPixmap(close.isNull() ? close
                                     : close.scaled(button->size(), Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation));
}

void StoreWindow::Navigate(const QString& address) {
    view_->Navigate(address);
}

void StoreWindow::WritePage(const QString& html) {
    view_->Write(html);
}

void StoreWindow::ClearPage() {
    view_->Clear();
}

void StoreWindow::SetViewSize(std::optional<int> widthTwips, std::optional<int> heightTwips) {
    if (widthTwips)
        viewWidth_ = *widthTwips;
    if (heightTwips)
        viewHeight_ = *heightTwips;
    QWidget* view = view_->Widget();
    view->resize(Twips(viewWidth_), Twips(viewHeight_));
}

void StoreWindow::SetLoadingShown(bool shown) {
    loadingPanel_->setVisible(shown);
}

// The window takes the view's size plus 200 by 505 twips, with the view 405 twips down;
// the strips and the close picture follow the new edges. The measures are read back from
// the window, so a window manager's correction is laid out as it stands.
void StoreWindow::FitAndShow() {
    QWidget* view = view_->Widget();
    resize(Twips(viewWidth_ + 200), Twips(viewHeight_ + 505));
    view->setGeometry(Twips(105), Twips(405), Twips(viewWidth_), Twips(viewHeight_));
    const int w = width() * 15;
    const int h = height() * 15;

    ui::CentreOnScreen(this);
    strips_->Fit(w, h);

    links_->KeepPromptOnTop();
    show();
    raise();
    activateWindow();
}

void StoreWindow::HideWindow() {
    links_->StopPageChannel();
    hide();
    view_->Clear();
}

void StoreWindow::OpenNewWindowAddress(const QUrl& target) {
    // A page opens addresses in the system's browser; other schemes (files, programs)
    // are never started from a page.
    const QString scheme = target.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        platform::OpenWithShell(target.toString(QUrl::FullyEncoded), QString());
}

void StoreWindow::showEvent(QShowEvent* event) {
    platform::SkipTaskbar(windowHandle());
    escapeKey_->SetListening(true);
    QWidget::showEvent(event);
}

void StoreWindow::hideEvent(QHideEvent* event) {
    escapeKey_->SetListening(false);
    QWidget::hideEvent(event);
}

// The window is never closed while the program runs: a close request hides it.
void StoreWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    HideWindow();
}

}  // namespace store
