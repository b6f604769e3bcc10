// The store window as the launcher opens it, and what the store window needs of the
// launcher: the close picture, the clipboard page channel and the prompt window.

#include "platform/maker_hosts.h"
#include "shell/clipboard_page_channel.h"
#include "shell/hotkey_dialog.h"
#include "shell/launcher_window.h"
#include "shell/prompt_window.h"
#include "shell/store_link.h"
#include "store/store_links.h"
#include "store/store_window.h"

namespace shell {

namespace {

class LauncherLinks : public store::StoreLinks {
public:
    LauncherLinks(HotkeyDialogLoader& hotkey, PageChannel& channel,
                  std::function<PromptWindow&()> prompt)
        : hotkey_(hotkey), channel_(channel), prompt_(std::move(prompt)) {}

    QPixmap ClosePicture() override { return hotkey_.Dialog().ClosePicture(); }
    void StopPageChannel() override { channel_.Stop(); }
    void KeepPromptOnTop() override { prompt_().MakeTopmost(); }

private:
    HotkeyDialogLoader& hotkey_;
    PageChannel& channel_;
    std::function<PromptWindow&()> prompt_;
};

}  // namespace

std::unique_ptr<store::StoreLinks> LauncherWindow::MakeStoreLinks() {
    return std::make_unique<LauncherLinks>(*hotkeyDialog_, *pageChannel_,
                                           [this]() -> PromptWindow& { return Prompt(); });
}

// The store page in the store window, at the size of the store page.
void LauncherWindow::OpenStore() {
    store::StoreWindow& store = store_->Window();
    store.Navigate(platform::MakerWebAddress(QStringLiteral("/one/workflow_in/index.html?v=0.01")));
    store.SetViewSize(15435, 9375);
    store.FitAndShow();
    store.FitAndShow();
}

}  // namespace shell
