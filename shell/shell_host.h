#pragma once

#include "engine/host.h"

class LauncherWindow;

// The engine's view of tarnevik_one's windows: the launcher's keyword box, the prompt
// window for the input and tip pauses, the tray window and the store window.
class ShellHost : public engine::EngineHost {
public:
    explicit ShellHost(LauncherWindow& launcher) : launcher_(launcher) {}

    QString keywordText() override;
    QString promptInputText() override;
    void showInputPrompt(const QString& title, const QString& name) override;
    void showTip(const QString& text) override;
    void hideLauncher() override;
    void loadTrayWindow() override;
    void prepareStorePageView(std::optional<int> width, std::optional<int> height) override;
    void showStoreLoading() override;

private:
    LauncherWindow& launcher_;
};
