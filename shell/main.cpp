#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/engine.h"
#include "library/library.h"
#include "library/package_installer.h"
#include "platform/x11_desktop.h"
#include "shell/launcher_window.h"
#include "shell/script_file.h"
#include "shell/shell_host.h"

namespace {

const char kUsage[] =
    "Usage: tarnevik_one [SCRIPT.wf]\n"
    "\n"
    "Without a script: starts the launcher of this program folder, or brings the running\n"
    "launcher to the front.\n"
    "With the path of a script file (its name ends in \".wf\"): runs that script without the\n"
    "launcher and ends after its last line, with status 0; a script file that cannot be\n"
    "run is named on stderr and the status is 1.\n"
    "\n"
    "TARNEVIK_TRACE=1 prints each statement with its line number on stderr, and for a\n"
    "statement that did nothing or failed, why.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The command line is the whole text after the program name, taken as one string. Any
    // argument, the empty one included, asks for script mode.
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    std::optional<shell::ScriptFile> script;
    if (argc > 1) {
        // Before the toolkit connects to the display: a script that cannot be run is named
        // whether or not there is one.
        QString failure;
        script = shell::ReadScriptFile(words.join(u' '), &failure);
        if (!script) {
            std::fprintf(stderr, "%s\n", qPrintable(failure));
            return 1;
        }
    }

    QApplication app(argc, argv);
    // The process ends only through the exit routine or the end of a script-mode run,
    // never because its last window was closed.
    app.setQuitOnLastWindowClosed(false);

    // The commands drive the X server's desktop; installed before any window can start a run.
    platform::X11Desktop desktop;
    engine::Engine engine;
    engine.InstallDesktop(desktop);
    library::Library library;
    library::PackageInstaller installer(library);
    shell::LauncherWindow launcher(engine, library, installer);
    shell::ShellHost host(launcher);
    engine.InstallHost(host);
    launcher.Start(script);
    return app.exec();
}
