#pragma once

#include "engine/host.h"

namespace shell {

class LauncherWindow;

// The engine's view of tarnevik_one's windows: the launcher's keyword box, the prompt
// window for the input and tip pauses, the message boxes, the tray window and the store
// window. Installed in launcher and script mode alike.
class ShellHost : public engine::EngineHost {
public:
    explicit ShellHost(LauncherWindow& launcher) : launcher_(launcher) {}

    QString keywordText() override;
    QString promptInputText() override;
    QString droppedFile() override;
    void showInputPrompt(const QString& title, const QString& name) override;
    void showMessage(const QString& text, const QString& title, MessageIcon icon) override;
    void showTip(const QString& text) override;
    void hideLauncher() override;
    void loadTrayWindow() override;
    void prepareStorePageView(std::optional<int> width, std::optional<int> height) override;
    void showStoreLoading() override;

private:
    LauncherWindow& launcher_;
};

}  // namespace shell
