#include <QApplication>
#include <QStringList>

#include "engine/host.h"
#include "shell/launcher_window.h"
#include "shell/shell_host.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The process ends only through the exit routine or the end of a script-mode run,
    // never because its last window was closed.
    app.setQuitOnLastWindowClosed(false);

    // The command line is the whole text after the program name, taken as one string.
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const QString commandLine = words.join(u' ');

    frmSet launcher;
    ShellHost host(launcher);
    engine::SetHost(&host);
    launcher.Form_Load(commandLine);
    return app.exec();
}
