#include "browser/browser_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QWebEngineView>

#include "platform/window_hints.h"
#include "ui/centre.h"
#include "ui/click_label.h"
#include "ui/design.h"
#include "ui/pictures.h"
#include "ui/window_activation.h"
#include "ui/window_strip.h"

using ui::Twips;
using ui::TwipsRect;

namespace browser {
namespace {

// The designed window and web view, in twips.
constexpr int kDesignedWidth = 16185;
constexpr int kDesignedHeight = 9195;
constexpr int kViewLeft = 90;
constexpr int kTitleHeight = 405;
constexpr int kStripWidth = 100;

// A JavaScript expression whose value is `text`: a JSON array literal holding it, indexed.
QString ScriptText(const QString& text) {
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json) + QStringLiteral("[0]");
}

}  // namespace

BrowserWindow::BrowserWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Tarnevik Run"));
    setWindowIcon(ui::ProgramIcon());
    ui::PaintWidget(this, Qt::white);

    // The title strip's caption begins beside the left strip (of the same colour), which
    // would otherwise cover its first letter.
    strips_ = std::make_unique<ui::WindowStrips>(
        this, QStringLiteral(" Tarnevik Run"), ui::YaheiFont(9, true),
        ui::WindowStrips::Edges{.titleLeft = kStripWidth, .closeTop = 52});

    // The web view lies over the strips, as a windowed control lies over labels.
    view_ = new QWebEngineView(this);
    view_->setGeometry(TwipsRect(kViewLeft, 375, 15885, 8310));
    view_->installEventFilter(this);
    connect(view_, &QWebEngineView::loadFinished, this, [this] {
        ViewSurfaceReady();  // at the latest: a page has loaded, so the view draws
        if (!writePending_)
            return;
        writePending_ = false;
        view_->page()->runJavaScript(
            QStringLiteral("document.write(%1);").arg(ScriptText(pendingHtml_)));
        pendingHtml_.clear();
    });

    ui::ClickLabel* close = strips_->CloseButton();
    close->setPixmap(ui::ClosePicture(close->width()));
    connect(close, &ui::ClickLabel::clicked, this, &BrowserWindow::EndProgram);

    FitStrips(kDesignedWidth, kDesignedHeight);
    resize(Twips(kDesignedWidth), Twips(kDesignedHeight));

    // Keys reach the window before its controls (the web view included).
    auto* escapeKey = new ui::EscapeKeyFilter(this, [this] { EndProgram(); });
    escapeKey->SetListening(true);
}

BrowserWindow::~BrowserWindow() = default;

// The page is asked for before the window shows: the web view's drawing surface, which
// comes with its first page, changes the kind of surface the whole window draws on, and a
// window already mapped would be replaced by a new one (a caller holding the first one
// would hold a dead window). So the window is mapped once, when the surface is there. An
// empty window gets the blank page for it: a view shown without a page makes its surface
// then, after the window was mapped.
void BrowserWindow::Start(const Request& request) {
    surfacePending_ = true;
    if (request.action == Request::Action::Show) {
        ShowContent(request);
    } else {
        view_->load(QUrl(QStringLiteral("about:blank")));
    }
    if (!request.viewSize) {
        ui::CentreOnScreen(this);
        ShowOnceViewIsReady();
        return;
    }
    if (request.topLeft) {
        SizeView(request.viewSize->width(), request.viewSize->height());
        move(*request.topLeft);
        ShowOnceViewIsReady();
    } else {
        FitViewAndShow(request.viewSize->width(), request.viewSize->height());
    }
}

void BrowserWindow::ShowOnceViewIsReady() {
    showWanted_ = true;
    if (!surfacePending_)
        ShowActive();
}

void BrowserWindow::ViewSurfaceReady() {
    if (!surfacePending_)
        return;
    surfacePending_ = false;
    if (showWanted_)
        ShowActive();
}

// Started beside another window, the program's window takes the keyboard, as a desktop
// program's first window does: Esc and the page's keys reach it without a click first.
void BrowserWindow::ShowActive() {
    show();
    ui::ActivateWhenShown(this, view_);
}

void BrowserWindow::ShowContent(const Request& request) {
    if (request.address) {
        view_->load(QUrl::fromUserInput(request.content));
    } else {
        WritePage(request.content);
    }
}

void BrowserWindow::WritePage(const QString& html) {
    pendingHtml_ = html;
    writePending_ = true;
    view_->load(QUrl(QStringLiteral("about:blank")));
}

void BrowserWindow::FitViewAndShow(int w, int h) {
    SizeView(w, h);
    ShowOnceViewIsReady();
}

void BrowserWindow::SizeView(int w, int h) {
    const int viewWidth = 15 * w;
    const int viewHeight = 15 * h;
    // The window's measures are 16-bit; the command line keeps w and h small enough.
    const auto width = static_cast<qint16>(viewWidth + 2 * kStripWidth);
    const auto height = static_cast<qint16>(viewHeight + kTitleHeight + kStripWidth);
    view_->setGeometry(TwipsRect(kViewLeft, kTitleHeight, viewWidth, viewHeight));
    resize(Twips(width), Twips(height));
    FitStrips(width, height);
    ui::CentreOnScreen(this);
}

void BrowserWindow::FitStrips(int width, int height) {
    strips_->Fit(width, height);
    view_->raise();
    strips_->CloseButton()->raise();
}

void BrowserWindow::showEvent(QShowEvent* event) {
    platform::SkipTaskbar(windowHandle());
    QWidget::showEvent(event);
}

// A request to close the window (the window manager's close, Alt+F4) hides the window
// before the program ends.
void BrowserWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    hide();
    EndProgram();
}

bool BrowserWindow::eventFilter(QObject* watched, QEvent* event) {
    // The web view's drawing surface is a widget of its own, made for its first page. The
    // window is shown once that widget is whole, after the event that announces it.
    if (watched == view_ && event->type() == QEvent::ChildAdded &&
        static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
        QMetaObject::invokeMethod(this, &BrowserWindow::ViewSurfaceReady, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void BrowserWindow::EndProgram() {
    QCoreApplication::quit();
}

}  // namespace browser
