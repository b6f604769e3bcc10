#pragma once

#include "engine/host.h"

class frmSet;

// The engine's view of tarnevik_one's windows: the launcher's keyword box, the prompt
// window for the input and tip pauses, and the tray window.
class ShellHost : public engine::EngineHost {
public:
    explicit ShellHost(frmSet& launcher) : launcher_(launcher) {}

    QString keywordText() override;
    QString promptInputText() override;
    void showInputPrompt(const QString& title, const QString& name) override;
    void showTip(const QString& text) override;
    void hideLauncher() override;
    void loadTrayWindow() override;

private:
    frmSet& launcher_;
};
