// The web view plugin: the store window's web view on the web engine. It is the only part
// of tarnevik_one that links the web engine, and it is loaded only when the store window
// is first made.

#include <QBuffer>
#include <QHash>
#include <QObject>
#include <QOpenGLContext>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include "store/web_view.h"

// The toolkit's context that every GL context of the program shares with. The web engine
// needs it, and makes it itself only when it is linked into the program before the
// application object exists; loaded later, as here, it finds none.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// Written documents are served under this scheme from memory: a page of any length loads
// as a document of its own, without the size limit of data addresses.
constexpr char kPageScheme[] = "tarnevik-page";

class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // Keeps `html` and gives the address that serves it. Only the newest pages are kept.
    QUrl Add(const QString& html) {
        const QString id = QString::number(++count_);
        // UTF-8 with a byte-order mark, which outranks whatever charset the page declares:
        // the text is already decoded.
        pages_.insert(id, QByteArray("\xEF\xBB\xBF") + html.toUtf8());
        pages_.remove(QString::number(count_ - 4));
        QUrl url;
        url.setScheme(QLatin1String(kPageScheme));
        url.setHost(QStringLiteral("page"));
        url.setPath(u'/' + id);
        return url;
    }

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const auto page = pages_.constFind(job->requestUrl().path().mid(1));
        if (page == pages_.constEnd()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* buffer = new QBuffer(job);
        buffer->setData(*page);
        buffer->open(QIODevice::ReadOnly);
        job->reply("text/html", buffer);
    }

private:
    QHash<QString, QByteArray> pages_;
    qint64 count_ = 0;
};

class EngineView;

// A page asked for a new window: this page stands in for it until the address it is to
// show is known, hands that on and goes.
class NewWindowPage : public QWebEnginePage {
public:
    NewWindowPage(QWebEngineProfile* profile, std::function<void(const QUrl&)> opened,
                  QObject* parent)
        : QWebEnginePage(profile, parent), opened_(std::move(opened)) {
        connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) { Take(url); });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (isMainFrame)
            Take(url);
        return false;
    }

private:
    void Take(const QUrl& url) {
        if (taken_ || url.isEmpty())
            return;
        taken_ = true;
        if (opened_)
            opened_(url);
        deleteLater();
    }

    std::function<void(const QUrl&)> opened_;
    bool taken_ = false;
};

class StorePage : public QWebEnginePage {
public:
    StorePage(QWebEngineProfile* profile, store::WebView& owner, QObject* parent)
        : QWebEnginePage(profile, parent), owner_(owner) {}

protected:
    // The program's own loads come as typed addresses; everything else is the page's.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!isMainFrame || type == NavigationTypeTyped ||
            url.scheme() == QLatin1String(kPageScheme))
            return true;
        return !owner_.NavigationFilter || owner_.NavigationFilter(url);
    }

    QWebEnginePage* createWindow(WebWindowType) override {
        return new NewWindowPage(
            profile(),
            [this](const QUrl& url) {
                if (owner_.NewWindow)
                    owner_.NewWindow(url);
            },
            this);
    }

private:
    store::WebView& owner_;
};

class EngineView : public store::WebView {
public:
    EngineView(QWidget* parent, PageSchemeHandler* pages) : pages_(pages) {
        view_ = new QWebEngineView(parent);
        page_ = new StorePage(QWebEngineProfile::defaultProfile(), *this, view_);
        page_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
        // The window has no title bar: page icons would be fetched for nothing.
        page_->settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        view_->setPage(page_);
        QObject::connect(page_, &QWebEnginePage::loadStarted, view_, [this] { ready_ = 1; });
        QObject::connect(page_, &QWebEnginePage::loadFinished, view_, [this] { ready_ = 4; });
    }

    ~EngineView() override { delete view_; }

    QWidget* Widget() override { return view_; }

    void Navigate(const QString& address) override { Load(QUrl(address)); }

    int ReadyState() const override { return ready_; }

    void Write(const QString& html) override { Load(pages_->Add(html)); }

    void Clear() override { Write(QString()); }

    QUrl Address() const override { return page_ ? page_->url() : QUrl(); }

    void PageHtml(const std::function<void(const QString&)>& done) override {
        if (page_)
            page_->toHtml(done);
    }

    void PageText(const std::function<void(const QString&)>& done) override {
        if (page_)
            page_->toPlainText(done);
    }

private:
    void Load(const QUrl& url) {
        if (!page_)
            return;
        ready_ = 1;
        page_->load(url);
    }

    QPointer<QWebEngineView> view_;
    QPointer<StorePage> page_;
    PageSchemeHandler* pages_;
    int ready_ = 4;
};

class WebEngineViewFactory : public QObject, public store::WebViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TARNEVIK_WEB_VIEW_FACTORY_IID)
    Q_INTERFACES(store::WebViewFactory)

public:
    store::WebView* CreateWebView(QWidget* parent) override {
        if (!pages_) {
            // Before anything of the web engine is made: the shared GL context, and the
            // scheme of written pages.
            // It lives as long as the process: the web engine may use it to its very end.
            if (!qt_gl_global_share_context()) {
                auto* context = new QOpenGLContext;
                context->create();
                qt_gl_set_global_share_context(context);
            }
            QWebEngineUrlScheme scheme(kPageScheme);
            // One host for all of them: one origin, so that every written page reuses the
            // page process of the one before.
            scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
            QWebEngineUrlScheme::registerScheme(scheme);
            pages_ = new PageSchemeHandler(this);
            QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(kPageScheme, pages_);
        }
        return new EngineView(parent, pages_);
    }

private:
    PageSchemeHandler* pages_ = nullptr;
};

}  // namespace

#include "web_engine_view.moc"
