/*
 * Implements the engine's host by forwarding each call to the launcher window or to the prompt,
 * tray, store and clipboard channel objects it reaches; the class keeps no state beyond the
 * launcher reference. Input and tip pauses go to the prompt window, and messages go to a
 * system-modal box that uses the program title when none is given.
 */
#include "shell/shell_host.h"

#include <QTimer>

#include "shell/clipboard_page_channel.h"
#include "shell/launcher_window.h"
#include "shell/prompt_window.h"
#include "shell/store_link.h"
#include "shell/tray_window.h"
#include "store/store_window.h"
#include "ui/message_box.h"

namespace shell {

QString ShellHost::keywordText() {
    return launcher_.KeywordText();
}

QString ShellHost::promptInputText() {
    return launcher_.Prompt().InputText();
}

QString ShellHost::droppedFile() {
    return launcher_.DroppedFile();
}

void ShellHost::showInputPrompt(const QString& title, const QString& name) {
    launcher_.Prompt().ShowInput(title, name);
}

void ShellHost::showMessage(const QString& text, const QString& title, MessageIcon icon) {
    ui::ShowSystemModalMessage(
        text, title.isEmpty() ? ui::kProgramTitle : title,
        icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon);
}

void ShellHost::showTip(const QString& text) {
    launcher_.Prompt().ShowTip(text);
}

void ShellHost::hideLauncher() {
    launcher_.hide();
}

void ShellHost::loadTrayWindow() {
    launcher_.Tray().Load();
}

void ShellHost::prepareStorePageView(std::optional<int> width, std::optional<int> height) {
    store::StoreWindow& store = launcher_.Store().Window();
    const auto twips = [](std::optional<int> pixels) {
        // Pixels become twips at 15 per pixel, so a width of 800 becomes 12000; an absent size
        // stays absent.
        return pixels ? std::optional<int>(*pixels * 15) : std::nullopt;
    };
    store.SetViewSize(twips(width), twips(height));
    store.Navigate(QStringLiteral("about:blank"));
}

// The page is awaited through the clipboard page channel, which polls from here on.
void ShellHost::showStoreLoading() {
    store::StoreWindow& store = launcher_.Store().Window();
    store.FitAndShow();
    store.SetLoadingShown(true);
    launcher_.ClipboardPageChannel().Start();
}

}  // namespace shell
