#pragma once

#include <QString>

namespace store {

class WebViewFactory;

// The web view plugin "tarnevik_webview.so" of the program folder, loaded on the first
// call. Null when it is missing or cannot be loaded, and for the root user unless the web
// engine's sandbox was switched off in the environment (QTWEBENGINE_DISABLE_SANDBOX, or
// --no-sandbox in QTWEBENGINE_CHROMIUM_FLAGS): the sandbox cannot protect the system from
// a page shown to root. `why` receives the reason for a null.
WebViewFactory* LoadWebViewFactory(QString* why = nullptr);

// The file name of the plugin in the program folder.
inline constexpr char kWebViewPluginFile[] = "tarnevik_webview.so";

}  // namespace store
