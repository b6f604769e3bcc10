#include "browser/webbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QUrl>
#include <QWebEngineView>

#include "platform/window_hints.h"
#include "ui/centre.h"
#include "ui/click_label.h"
#include "ui/design.h"
#include "ui/drag_form.h"
#include "ui/pictures.h"

using ui::Twips;
using ui::TwipsRect;

namespace browser {
namespace {

const QColor kStripColour(64, 64, 64);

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

webbox::webbox() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Tarnevik Run"));
    setWindowIcon(ui::ProgramIcon());
    ui::PaintWidget(this, Qt::white);

    wei[0] = new QLabel(QStringLiteral(" Tarnevik Run"), this);
    wei[0]->setFont(ui::YaheiFont(9, true));
    wei[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui::PaintWidget(wei[0], kStripColour, Qt::white);
    for (QLabel** strip : {&wei[1], &weia[0], &weia[1]}) {
        *strip = new QLabel(this);
        ui::PaintWidget(*strip, kStripColour);
    }

    // The web view lies over the strips, as a windowed control lies over labels.
    llq = new QWebEngineView(this);
    llq->setGeometry(TwipsRect(kViewLeft, 375, 15885, 8310));
    connect(llq, &QWebEngineView::loadFinished, this, [this] {
        ViewSurfaceReady();  // at the latest: a page has loaded, so the view draws
        if (!writePending_)
            return;
        writePending_ = false;
        llq->page()->runJavaScript(
            QStringLiteral("document.write(%1);").arg(ScriptText(pendingHtml_)));
        pendingHtml_.clear();
    });

    cimg = new ClickLabel(this);
    connect(cimg, &ClickLabel::clicked, this, &webbox::cimg_Click);

    FitStrips(kDesignedWidth, kDesignedHeight);
    resize(Twips(kDesignedWidth), Twips(kDesignedHeight));

    auto* drag = new DragSurfaces(this);
    drag->add(wei[0], true);
    drag->add(wei[1], true);

    // Keys reach the window before its controls (the web view included).
    qApp->installEventFilter(this);
}

// The page is asked for before the window shows: the web view's drawing surface, which
// comes with its first page, changes the kind of surface the whole window draws on, and a
// window already mapped would be replaced by a new one (a caller holding the first one
// would hold a dead window). So the window is mapped once, when the surface is there. An
// empty window gets the blank page for it: a view shown without a page makes its surface
// then, after the window was mapped.
void webbox::Form_Load(const Request& request) {
    surfacePending_ = true;
    if (request.action == Request::Action::Show) {
        ShowContent(request);
    } else {
        llq->load(QUrl(QStringLiteral("about:blank")));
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
        llqwh(request.viewSize->width(), request.viewSize->height());
    }
}

void webbox::ShowOnceViewIsReady() {
    showWanted_ = true;
    if (!surfacePending_)
        show();
}

void webbox::ViewSurfaceReady() {
    if (!surfacePending_)
        return;
    surfacePending_ = false;
    if (showWanted_)
        show();
}

void webbox::ShowContent(const Request& request) {
    if (request.address) {
        llq->load(QUrl::fromUserInput(request.content));
    } else {
        webw(request.content);
    }
}

void webbox::webw(const QString& html) {
    pendingHtml_ = html;
    writePending_ = true;
    llq->load(QUrl(QStringLiteral("about:blank")));
}

void webbox::llqwh(int w, int h) {
    SizeView(w, h);
    ShowOnceViewIsReady();
}

void webbox::SizeView(int w, int h) {
    const int viewWidth = 15 * w;
    const int viewHeight = 15 * h;
    // The window's measures are 16-bit; the command line keeps w and h small enough.
    const auto width = static_cast<qint16>(viewWidth + 2 * kStripWidth);
    const auto height = static_cast<qint16>(viewHeight + kTitleHeight + kStripWidth);
    llq->setGeometry(TwipsRect(kViewLeft, kTitleHeight, viewWidth, viewHeight));
    resize(Twips(width), Twips(height));
    FitStrips(width, height);
    ui::CentreOnScreen(this);
}

void webbox::FitStrips(int width, int height) {
    // The title strip's caption begins beside the left strip (of the same colour), which
    // would otherwise cover its first letter.
    wei[0]->setGeometry(TwipsRect(kStripWidth, 0, width - kStripWidth, kTitleHeight));
    wei[1]->setGeometry(TwipsRect(0, 0, kStripWidth, height));
    weia[0]->setGeometry(TwipsRect(width - kStripWidth, 0, kStripWidth, height));
    weia[1]->setGeometry(TwipsRect(0, height - kStripWidth, width, kStripWidth));
    cimg->setGeometry(TwipsRect(width - 400, 52, 300, 300));
    cimg->setPixmap(ui::ClosePicture(cimg->width()));
    llq->raise();
    cimg->raise();
}

void webbox::showEvent(QShowEvent* event) {
    platform::SkipTaskbar(windowHandle());
    QWidget::showEvent(event);
}

// A request to close the window (the window manager's close, Alt+F4) hides the window
// before the program ends.
void webbox::closeEvent(QCloseEvent* event) {
    event->accept();
    hide();
    EndProgram();
}

bool webbox::eventFilter(QObject* watched, QEvent* event) {
    // The web view's drawing surface is a widget of its own, made for its first page. The
    // window is shown once that widget is whole, after the event that announces it.
    if (watched == llq && event->type() == QEvent::ChildAdded &&
        static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
        QMetaObject::invokeMethod(this, &webbox::ViewSurfaceReady, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            EndProgram();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void webbox::cimg_Click() {
    EndProgram();
}

void webbox::EndProgram() {
    QCoreApplication::quit();
}

}  // namespace browser
