/*
 * Loads the web view plugin from the program folder and keeps its factory for the rest of the
 * process; when the web engine may not start or the plugin fails to load, it returns null and puts
 * the reason in `why` if given.
 */
#include "store/web_view_loader.h"

#include <QPluginLoader>

#include "platform/program_folder.h"
#include "platform/user_identity.h"
#include "store/web_view.h"

namespace store {

WebViewFactory* LoadWebViewFactory(QString* why) {
    // One web engine per process: once loaded, the plugin serves every later window.
    static WebViewFactory* loaded = nullptr;
    if (loaded)
        return loaded;
    if (!platform::WebEngineMayStart()) {
        if (why)
            *why = QStringLiteral(
                "The page is not shown to the root user: the web view's sandbox cannot "
                "protect the system.");
        return nullptr;
    }
    QPluginLoader loader(platform::ProgramFolder() + u'/' + QLatin1String(kWebViewPluginFile));
    // Only a successful load is kept: a failure leaves `loaded` null, so each later call tries
    // again.
    loaded = qobject_cast<WebViewFactory*>(loader.instance());
    if (!loaded && why)
        *why = QStringLiteral("The web view cannot be loaded: ") + loader.errorString();
    return loaded;
}

}  // namespace store
