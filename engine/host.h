#pragma once

#include <QString>

namespace engine {

// What the engine needs from the program around it: the windows of the shell and the way
// the process ends. The shell installs its own host at start-up; until then (and in unit
// tests) the defaults below stand in: no windows, and ending the process is _exit.
class EngineHost {
public:
    virtual ~EngineHost() = default;

    // The launcher's keyword box `Text8`.
    virtual QString keywordText() { return {}; }
    // The prompt window's input box `Text1`.
    virtual QString promptInputText() { return {}; }

    // Shows the prompt window's input panel for an input pause: `title` in its title
    // label, `name` the variable that Submit fills.
    virtual void showInputPrompt(const QString& title, const QString& name) {
        (void)title;
        (void)name;
    }
    // Shows the prompt window's tip box with `text`, topmost.
    virtual void showTip(const QString& text) { (void)text; }
    // `me.hide`: hides the launcher window.
    virtual void hideLauncher() {}
    // Loads the tray window when it is not loaded (script mode has none until a script
    // turns the monitor off).
    virtual void loadTrayWindow() {}

    // Ends the process at once (script mode's end of run, Exit).
    [[noreturn]] virtual void endProcess(int status);
};

EngineHost& Host();
// Installs `host` (not owned); null restores the default.
void SetHost(EngineHost* host);

}  // namespace engine
