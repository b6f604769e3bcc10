#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

#include "engine/host.h"
#include "engine/run_context.h"

namespace engine {

// The script engine: it starts runs of scripts and holds the one run under way.
//
// A script is the list of its lines. The statement interpreter runs a range of them: it
// skips comments ("//" at the start) and empty lines, splits each statement into word,
// sub-command and argument text, waits 10 ms (handling events) and hands the statement
// to the handler of its word with the run's context. It also owns the parts of the
// language that steer the run: the input and tip pauses, `while` loops and the end of a run.
//
// One run at a time: a run is Running while the interpreter is under way, Paused after a
// pause statement returned, Idle otherwise. A pause ends every enclosing range (loop passes
// included); the resume runs from the line after the pause to the script's last line.
// Loops nest: each range keeps a stack of the loops it is inside. Since every wait handles
// events, the program may ask for a start while a run is running: it is refused.

enum class RunPhase { Idle, Running, Paused };

// What a run needs: the script's lines and path, how the program runs, and the name of
// the workflow (empty in script mode).
struct RunRequest {
    QStringList lines;
    QString scriptPath;
    RunMode mode = RunMode::Launcher;
    QString workflowName;
};

// A command handler: the run's context, the sub-command and the argument text (after the
// comma escape).
using CommandHandler = void (*)(RunContext& run, const QString& sub, const QString& args);

struct CommandEntry {
    const char16_t* word;
    CommandHandler handler;
};
using CommandTable = std::array<CommandEntry, 12>;

// The handlers of the words, in the order they are compared.
const CommandTable& StandardCommands();

class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Installs the program's host (not owned), once at start-up. Until then the engine
    // has no windows, and ending the process is _exit.
    void InstallHost(EngineHost& host);
    // Installs the desktop the commands drive (not owned), once at start-up. Until then
    // the commands reach a desktop that is not there (platform::NoDesktop).
    void InstallDesktop(platform::Desktop& desktop);

    // Starts a run of `request` from its first line. Refused (false) while a run is
    // running; a paused run is dropped first. The variables are those left by the runs
    // before; the run's end empties them.
    bool Start(RunRequest request);
    // Resumes a paused run from its resume line to the script's last line.
    void Resume();
    // Drops a paused run: it will not resume; its variables stay until the next run ends.
    void DropPausedRun();
    RunPhase CurrentPhase() const;

    // The variables and the state of the run (the prompt's Submit stores its value here).
    RunContext& Context() { return context_; }

    // The handlers this engine dispatches to; tests swap entries for recorders.
    CommandTable& Commands() { return commands_; }

private:
    struct OpenLoop;

    // Runs lines `first` to `last` of the script. Both bounds are read once.
    void RunLines(int first, int last);
    void Dispatch(const QString& word, const QString& sub, const QString& args, int line,
                  QVector<OpenLoop>& loops);
    void RunHandler(const QString& word, const QString& sub, const QString& args);
    CommandHandler HandlerFor(QStringView word) const;
    void TraceUnknownWord(const QString& word) const;
    void InputPause(const QString& args);
    void RepeatLoopBody(const QString& spec, int bodyStart, int bodyEnd);
    void EndOfRun();

    EngineHost defaultHost_;
    RunContext context_;
    CommandTable commands_;
    int depth_ = 0;                // ranges of lines under way
    bool paused_ = false;          // a pause statement has returned; set until the next run
    bool resumeRecorded_ = false;  // the innermost range of a pause has stored the resume line
};

}  // namespace engine
