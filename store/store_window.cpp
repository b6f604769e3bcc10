#include "store/store_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "download/win_http_down.h"
#include "platform/opener.h"
#include "platform/window_hints.h"
#include "store/store_links.h"
#include "store/web_view.h"
#include "store/web_view_loader.h"
#include "ui/centre.h"
#include "ui/design.h"
#include "ui/drag_form.h"

using ui::Twips;
using ui::TwipsRect;

namespace {

const QColor kStripColour(64, 64, 64);

// Stands in for the web view when the plugin cannot be loaded (or is refused for root):
// a white panel with the reason; the window, its layout and the installs still work.
class NoWebView : public store::WebView {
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

webbox::webbox(std::unique_ptr<store::StoreLinks> links, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), links_(std::move(links)) {
    setWindowTitle(QStringLiteral("Tarnevik Run"));
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(Twips(16185), Twips(9195));
    ui::PaintWidget(this, Qt::white);
    BuildControls();
    Form_Load();
}

webbox::~webbox() {
    // The web view goes first: its page must not outlive the window it reports to.
    llq_.reset();
}

void webbox::BuildControls() {
    MakeWebView();
    llq_->Widget()->setGeometry(TwipsRect(105, 345, llqWidth_, llqHeight_));

    wei[0] = new QLabel(QStringLiteral(" Tarnevik One"), this);
    wei[0]->setGeometry(TwipsRect(0, 0, 16185, 405));
    wei[0]->setFont(ui::ConsolasFont(10.5, true));
    wei[1] = new QLabel(this);
    wei[1]->setGeometry(TwipsRect(0, 255, 100, 8565));
    weia[0] = new QWidget(this);
    weia[0]->setGeometry(TwipsRect(16080, -15, 100, 8820));
    weia[1] = new QWidget(this);
    weia[1]->setGeometry(TwipsRect(15, 8715, 16170, 100));
    for (QWidget* strip :
         {static_cast<QWidget*>(wei[0]), static_cast<QWidget*>(wei[1]), weia[0], weia[1]})
        ui::PaintWidget(strip, kStripColour, Qt::white);

    Image1 = new ClickLabel(this);
    Image1->setGeometry(TwipsRect(15540, 30, 300, 300));
    connect(Image1, &ClickLabel::clicked, this, &webbox::HideWindow);

    loadimgbox = new QWidget(this);
    loadimgbox->setGeometry(TwipsRect(1005, 2220, 11565, 2505));
    ui::PaintWidget(loadimgbox, Qt::white, Qt::black);
    loadt = new QLabel(QStringLiteral("Loading..."), loadimgbox);
    loadt->setGeometry(TwipsRect(300, 435, 11460, 1650));
    loadt->setAlignment(Qt::AlignCenter);
    loadt->setFont(ui::ConsolasFont(72, false));
    loadimgbox->hide();

    Command1 = new QPushButton(QStringLiteral("浏览器款高"), this);
    Command1->setGeometry(TwipsRect(13005, 4650, 1725, 735));
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, &webbox::Command1_Click);

    WinHttpDown1 = new store::WinHttpDown(this);
    connect(WinHttpDown1, &store::WinHttpDown::StateChanged, this,
            &webbox::WinHttpDown1_StateChanged);

    for (QWidget* child : {static_cast<QWidget*>(Image1), loadimgbox, weia[0], weia[1]})
        child->raise();
    wei[0]->raise();
    wei[1]->raise();
    Image1->raise();

    dragSurfaces_ = new DragSurfaces(this);
    dragSurfaces_->add(wei[0], true);
    dragSurfaces_->add(wei[1], true);
}

void webbox::MakeWebView() {
    QString why;
    if (store::WebViewFactory* factory = store::LoadWebViewFactory(&why))
        llq_.reset(factory->CreateWebView(this));
    if (!llq_)
        llq_ = std::make_unique<NoWebView>(this, why);
    llq_->NavigationFilter = [this](const QUrl& target) { return llq_BeforeNavigate(target); };
    llq_->NewWindow = [this](const QUrl& target) { llq_NewWindow2(target); };
}

// Key preview and the close picture: the picture of the hotkey dialog's close icon.
void webbox::Form_Load() {
    const QPixmap close = links_->ClosePicture();
    Image1->setPixmap(close.isNull() ? close
                                     : close.scaled(Image1->size(), Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation));
}

void webbox::Navigate(const QString& address) {
    llq_->Navigate(address);
}

void webbox::SetViewSize(std::optional<int> widthTwips, std::optional<int> heightTwips) {
    if (widthTwips)
        llqWidth_ = *widthTwips;
    if (heightTwips)
        llqHeight_ = *heightTwips;
    QWidget* view = llq_->Widget();
    view->resize(Twips(llqWidth_), Twips(llqHeight_));
}

// The window takes the view's size plus 200 by 505 twips, with the view 405 twips down;
// the strips and the close picture follow the new edges. The measures are read back from
// the window, so a window manager's correction is laid out as it stands.
void webbox::Command1_Click() {
    QWidget* view = llq_->Widget();
    resize(Twips(llqWidth_ + 200), Twips(llqHeight_ + 505));
    view->setGeometry(Twips(105), Twips(405), Twips(llqWidth_), Twips(llqHeight_));
    const int w = width() * 15;
    const int h = height() * 15;

    ui::CentreOnScreen(this);
    wei[0]->setGeometry(0, 0, Twips(w), Twips(405));
    weia[0]->setGeometry(Twips(w - 100), Twips(-15), Twips(100), Twips(h));
    weia[1]->setGeometry(Twips(15), Twips(h - 100), Twips(w), Twips(100));
    wei[1]->setGeometry(0, Twips(255), Twips(100), Twips(h));
    Image1->move(Twips(w - 400), Twips(30));

    links_->KeepPromptOnTop();
    show();
    raise();
    activateWindow();
}

void webbox::HideWindow() {
    links_->StopPageChannel();
    hide();
    llq_->Clear();
}

void webbox::webw(const QVariant& html) {
    llq_->Navigate(QStringLiteral("about:blank"));
    // Events are handled while the blank page loads. A view that never completes would
    // hold its caller for ever: the wait ends after a minute all the same.
    QElapsedTimer waited;
    waited.start();
    while (llq_->ReadyState() != 4 && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    llq_->Write(html.toString());
}

void webbox::llq_NewWindow2(const QUrl& target) {
    // A page opens addresses in the system's browser; other schemes (files, programs)
    // are never started from a page.
    const QString scheme = target.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        platform::OpenWithShell(target.toString(QUrl::FullyEncoded), QString());
}

bool webbox::eventFilter(QObject* watched, QEvent* event) {
    // Key preview: Esc reaches the window before any control, the web view included.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            HideWindow();
            return true;
        }
    }
    return false;
}

void webbox::showEvent(QShowEvent* event) {
    platform::SkipTaskbar(windowHandle());
    qApp->installEventFilter(this);
    QWidget::showEvent(event);
}

void webbox::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

// The window is never closed while the program runs: a close request hides it.
void webbox::closeEvent(QCloseEvent* event) {
    event->ignore();
    HideWindow();
}
