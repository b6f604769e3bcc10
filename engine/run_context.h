#pragma once

#include <QString>
#include <QStringList>

#include "engine/variables.h"
#include "platform/absent_desktop.h"
#include "platform/desktop.h"

namespace engine {

class EngineHost;

// How the program runs scripts: workflows started from the launcher, or the one script
// named on the command line, whose run ends the process.
enum class RunMode { Launcher, Script };

// What every command handler works with: the program around the engine, the script
// variables and the state of the run under way. The engine keeps one for its runs and
// hands it by reference to each handler; a test may make its own.
class RunContext {
public:
    explicit RunContext(EngineHost& host, platform::Desktop& desktop = platform::NoDesktop())
        : host_(&host), desktop_(&desktop) {}
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // The windows of the program and the way the process ends.
    EngineHost& host() const { return *host_; }
    // The pointer, keyboard, windows and screen the commands drive.
    platform::Desktop& desktop() const { return *desktop_; }

    Variables variables;

    // Every line of the script, comments and empty lines included, so that an item's index
    // is the line's number counted from 0.
    QStringList lines;
    // The full path of the running script; in script mode its folder is what "_pfold_" and
    // os.path_pfold name.
    QString scriptPath;
    RunMode mode = RunMode::Launcher;
    // The name of the running workflow; empty in script mode.
    QString workflowName;
    // Where a resume goes on: the line after a pause. Loops move it along as the run goes
    // (the first line of a body while it repeats, the line of its while.end after it); a
    // pause always sets it last.
    int resumeLine = 0;
    // The last line of the range under way: the body's last line while a loop repeats its
    // body, the script's last line otherwise.
    int lastLine = -1;

private:
    friend class Engine;
    EngineHost* host_;
    platform::Desktop* desktop_;
};

}  // namespace engine
