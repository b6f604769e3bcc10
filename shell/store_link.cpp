// The store window as the launcher sees it, and what the store window needs of the
// launcher: the close picture, the clipboard page channel, the prompt window and the
// library's lists.

#include "shell/store_link.h"

#include <QPointer>
#include <QTimer>

#include "platform/maker_hosts.h"
#include "shell/hotkey_dialog.h"
#include "shell/launcher_window.h"
#include "shell/library_name.h"
#include "shell/package_install.h"
#include "shell/prompt_window.h"
#include "store/store_links.h"
#include "store/store_window.h"

namespace {

QPointer<webbox> g_store;

class LauncherLinks : public store::StoreLinks {
public:
    explicit LauncherLinks(frmSet& launcher) : launcher_(launcher) {}

    QPixmap ClosePicture() override { return hotkey::Image1(); }
    void StopPageChannel() override { launcher_.checkresout->stop(); }
    void KeepPromptOnTop() override { launcher_.Prompt().MakeTopmost(); }
    bool IsLibraryName(const QString& name) override { return ::IsLibraryName(name); }
    void ListInstalled(const QString& name) override { launcher_.ListInstalled(name); }
    void AskPackageExists() override {
        shell::pendingflag = 0;
        launcher_.Prompt().ShowPackagePrompt();
    }

private:
    frmSet& launcher_;
};

}  // namespace

webbox& StoreWindow(frmSet& launcher) {
    if (!g_store)
        g_store = new webbox(std::make_unique<LauncherLinks>(launcher), &launcher);
    return *g_store;
}

webbox* LoadedStoreWindow() {
    return g_store;
}

// The store page in the store window, at the size of the store page.
void frmSet::store_Click() {
    webbox& store = StoreWindow(*this);
    store.Navigate(platform::MakerWebAddress(QStringLiteral("/one/workflow_in/index.html?v=0.01")));
    store.SetViewSize(15435, 9375);
    store.Command1_Click();
    store.Command1_Click();
}
