#pragma once

#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <functional>

class QWidget;

namespace store {

// The store window's web view, as the web view plugin supplies it. tarnevik_one does
// not link the web engine: the plugin is loaded when the store window is first made, so a
// start of the program, and any script that never shows the store window, starts nothing
// of it. Pages get no bridge objects into the program.
class WebView {
public:
    virtual ~WebView() = default;

    virtual QWidget* Widget() = 0;
    // Opens an address ("about:blank" too).
    virtual void Navigate(const QString& address) = 0;
    // The browser control's ready state: 4 (complete) once the page has loaded or failed
    // to, 1 while it loads.
    virtual int ReadyState() const = 0;
    // The document becomes `html`, written as it stands (any length).
    virtual void Write(const QString& html) = 0;
    // Empties the document shown.
    virtual void Clear() = 0;
    // The address of the page shown.
    virtual QUrl Address() const = 0;
    // Read the text (its first few megabytes), or the HTML, of the page shown and hand it
    // to `done` (for checks and tests).
    virtual void PageText(const std::function<void(const QString&)>& done) = 0;
    virtual void PageHtml(const std::function<void(const QString&)>& done) = 0;

    // Asked before the page's main frame goes to `target` (a link, a script, a form): false
    // cancels the navigation. Not asked for Navigate, Write and Clear.
    std::function<bool(const QUrl& target)> NavigationFilter;
    // A page asked for a new window that would show `target`; no window is made here.
    std::function<void(const QUrl& target)> NewWindow;
};

// The root object of the web view plugin.
class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;
    virtual WebView* CreateWebView(QWidget* parent) = 0;
};

}  // namespace store

#define TARNEVIK_WEB_VIEW_FACTORY_IID "tarnevik.store.WebViewFactory/1"
Q_DECLARE_INTERFACE(store::WebViewFactory, TARNEVIK_WEB_VIEW_FACTORY_IID)
