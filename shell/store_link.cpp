// The store window as the launcher sees it, and what the store window needs of the
// launcher: the close picture, the clipboard page channel, the prompt window and the
// library's lists.

#include "shell/store_link.h"

#include <QPointer>
#include <QTimer>

#include "platform/maker_hosts.h"
#include "shell/clipboard_page_channel.h"
#include "shell/hotkey_dialog.h"
#include "shell/launcher_hotkey.h"
#include "shell/launcher_window.h"
#include "shell/library_name.h"
#include "shell/package_install.h"
#include "shell/prompt_window.h"
#include "store/store_links.h"
#include "store/store_window.h"

namespace {

QPointer<store::StoreWindow> g_store;

class LauncherLinks : public store::StoreLinks {
public:
    explicit LauncherLinks(LauncherWindow& launcher) : launcher_(launcher) {}

    QPixmap ClosePicture() override { return launcher_.Hotkey().Dialog().ClosePicture(); }
    void StopPageChannel() override { launcher_.ClipboardPageChannel().Stop(); }
    void KeepPromptOnTop() override { launcher_.Prompt().MakeTopmost(); }
    bool IsLibraryName(const QString& name) override { return ::IsLibraryName(name); }
    void ListInstalled(const QString& name) override { launcher_.ListInstalled(name); }
    void AskPackageExists() override { launcher_.Packages().AskStorePackage(); }

private:
    LauncherWindow& launcher_;
};

}  // namespace

store::StoreWindow& SharedStoreWindow(LauncherWindow& launcher) {
    if (!g_store)
        g_store = new store::StoreWindow(std::make_unique<LauncherLinks>(launcher), &launcher);
    return *g_store;
}

store::StoreWindow* LoadedStoreWindow() {
    return g_store;
}

// The store page in the store window, at the size of the store page.
void LauncherWindow::OpenStore() {
    store::StoreWindow& store = SharedStoreWindow(*this);
    store.Navigate(platform::MakerWebAddress(QStringLiteral("/one/workflow_in/index.html?v=0.01")));
    store.SetViewSize(15435, 9375);
    store.FitAndShow();
    store.FitAndShow();
}
