#include "engine/engine.h"

#include "engine/commands/commands.h"

namespace engine {

const CommandTable& StandardCommands() {
    // Built once, on the first call. Each Engine copies it into commands_, so a test that swaps
    // entries through Commands() leaves this table untouched.
    static const CommandTable table = {{
        {u"mouse", RunMouseCommand},
        {u"keyboard", RunKeyboardCommand},
        {u"file", RunFileCommand},
        {u"net", RunNetCommand},
        {u"text", RunTextCommand},
        {u"set", RunSetCommand},
        {u"webbox", RunWebboxCommand},
        {u"time", RunTimeCommand},
        {u"window", RunWindowCommand},
        {u"print", RunPrintCommand},
        // "os" pauses after "tips"; "while", "input" and "me" are decided by the
        // interpreter, the latter two handing their other sub-commands to the "input" entry.
        {u"os", RunOsCommand},
        {u"input", RunInputCommand},
    }};
    return table;
}

// defaultHost_ is declared before context_, so the host exists when the context binds to it.
Engine::Engine() : context_(defaultHost_), commands_(StandardCommands()) {}

void Engine::InstallHost(EngineHost& host) {
    context_.host_ = &host;
}

void Engine::InstallDesktop(platform::Desktop& desktop) {
    context_.desktop_ = &desktop;
}

bool Engine::Start(RunRequest request) {
    switch (CurrentPhase()) {
        case RunPhase::Running:
            return false;  // two runs must not interleave on one context
        case RunPhase::Paused:
            DropPausedRun();
            break;
        case RunPhase::Idle:
            break;
    }
    RunContext& run = context_;
    run.lines = std::move(request.lines);
    run.scriptPath = std::move(request.scriptPath);
    run.mode = request.mode;
    run.workflowName = std::move(request.workflowName);
    run.resumeLine = 0;
    // For an empty script lastLine is -1, and RunLines ends the run at once because first (0)
    // equals the line count.
    run.lastLine = static_cast<int>(run.lines.size()) - 1;
    RunLines(run.resumeLine, run.lastLine);
    return true;
}

// Runs to the script's last line, whatever lastLine an enclosing loop had stored.
void Engine::Resume() {
    RunLines(context_.resumeLine, static_cast<int>(context_.lines.size()) - 1);
}

void Engine::DropPausedRun() {
    paused_ = resumeRecorded_ = false;
}

RunPhase Engine::CurrentPhase() const {
    // depth_ counts ranges under way, so a request made while a handler waits on events inside a
    // range reads as Running.
    if (depth_ > 0)
        return RunPhase::Running;
    return paused_ ? RunPhase::Paused : RunPhase::Idle;
}

}  // namespace engine
