#include "shell/shell_host.h"

#include <QLineEdit>

#include "shell/launcher_window.h"
#include "shell/prompt_window.h"
#include "shell/tray_window.h"

QString ShellHost::keywordText() {
    return launcher_.Text8->text();
}

QString ShellHost::promptInputText() {
    return launcher_.Prompt().Text1->text();
}

void ShellHost::showInputPrompt(const QString& title, const QString& name) {
    launcher_.Prompt().ShowInput(title, name);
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
