#pragma once

#include <QString>
#include <optional>

namespace engine {

// What the engine needs from the program around it: the windows of the shell and the way
// the process ends. The shell installs its own host in the engine at start-up
// (Engine::InstallHost); until then (and in unit tests) the defaults below stand in: no
// windows, and ending the process is _exit.
class EngineHost {
public:
    virtual ~EngineHost() = default;

    // The launcher's keyword box.
    virtual QString keywordText() { return {}; }
    // The prompt window's input box.
    virtual QString promptInputText() { return {}; }
    // The path of the file last dropped on the launcher's keyword box (a shortcut's target).
    virtual QString droppedFile() { return {}; }

    // Shows the prompt window's input panel for an input pause: `title` in its title
    // label, `name` the variable that Submit fills.
    virtual void showInputPrompt(const QString& title, const QString& name) {
        (void)title;
        (void)name;
    }
    enum class MessageIcon { None, Error };
    // A message box that holds the whole program until it is closed: OK only, above every
    // other window, titled `title` (empty: the program's own title). Returns once the box
    // is closed.
    virtual void showMessage(const QString& text, const QString& title, MessageIcon icon) {
        (void)text;
        (void)title;
        (void)icon;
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

    // `file.call` with mode "html": sizes the store window's web view to `width` by
    // `height` pixels (a dimension not given keeps its size) and blanks it ("about:blank"),
    // loading the store window on first use.
    virtual void prepareStorePageView(std::optional<int> width, std::optional<int> height) {
        (void)width;
        (void)height;
    }
    // `file.call`: lays the store window out around its web view and shows it, makes its
    // loading panel visible and switches the clipboard page channel's polling on, so that
    // the page sent by the program just started reaches the view.
    virtual void showStoreLoading() {}
};

}  // namespace engine
