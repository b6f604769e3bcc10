#include "shell/shell_host.h"

#include <QLineEdit>
#include <QTimer>

#include "shell/launcher_window.h"
#include "shell/prompt_window.h"
#include "shell/store_link.h"
#include "shell/tray_window.h"
#include "store/store_window.h"
#include "ui/message_box.h"

QString ShellHost::keywordText() {
    return launcher_.Text8 ? launcher_.Text8->text() : QString();
}

QString ShellHost::promptInputText() {
    return launcher_.Prompt().Text1->text();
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
    sett::Load();
}

void ShellHost::prepareStorePageView(std::optional<int> width, std::optional<int> height) {
    webbox& store = StoreWindow(launcher_);
    const auto twips = [](std::optional<int> pixels) {
        return pixels ? std::optional<int>(*pixels * 15) : std::nullopt;
    };
    store.SetViewSize(twips(width), twips(height));
    store.Navigate(QStringLiteral("about:blank"));
}

// The page is awaited through the clipboard page channel, which polls from here on.
void ShellHost::showStoreLoading() {
    webbox& store = StoreWindow(launcher_);
    store.Command1_Click();
    store.loadimgbox->show();
    launcher_.checkresout->start();
}
