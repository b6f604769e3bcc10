// The start-up roads of the launcher window: script mode and launcher mode.

#include <QDir>

#include "engine/interpreter.h"
#include "engine/run_state.h"
#include "engine/variables.h"
#include "shell/launcher_window.h"

void frmSet::Form_Load(const QString& commandLine) {
    if (!commandLine.isEmpty()) {
        LoadScriptMode(commandLine);
    } else {
        LoadLauncherMode();
    }
}

// Script mode: the script named on the command line runs with the launcher hidden; the
// process ends when the run ends.
void frmSet::LoadScriptMode(const QString& commandLine) {
    engine::RunState& run = engine::Run();
    run.runrange[2] = 1;
    run.runinfo[1] = engine::kScriptMode;
    hide();
    // The store window is created when a script first needs it, so a script that never
    // shows it never starts the web engine.
    run.curapp.clear();
    run.runinfo[0] = commandLine;
    QString path = commandLine;
    if (commandLine.startsWith(u'"')) {
        // The path without its quotes is loaded whole: it is the script runinfo(0) names.
        path = commandLine.size() >= 2 ? commandLine.mid(1, commandLine.size() - 2) : QString();
        if (commandLine.size() >= 2) run.runinfo[0] = path;
    }
    // A relative path is taken from the current folder, so that the script's own folder
    // ("_pfold_", os.path_pfold) is where the script is, never the file system's root.
    if (!path.isEmpty() && QDir::isRelativePath(path)) {
        path = QDir::current().absoluteFilePath(path);
        run.runinfo[0] = path;
    }
    const QString file = path.endsWith(QStringLiteral(".wf")) ? path : QString();
    run.runlist.clear();
    listadd(file, run.runlist);
    run.runrange[0] = 0;
    run.runrange[1] = static_cast<int>(run.runlist.size()) - 1;
    engine::CreateVarDictionary();
    engine::opendo(run.runrange[0], run.runrange[1]);
}
