#include "engine/interpreter.h"

#include <QVector>
#include <algorithm>

#include "engine/arguments.h"
#include "engine/commands/commands.h"
#include "engine/host.h"
#include "engine/numbers.h"
#include "engine/run_state.h"
#include "engine/script_error.h"
#include "engine/statement.h"
#include "engine/trace.h"
#include "engine/variables.h"
#include "engine/wait.h"

namespace engine {
namespace {

int g_depth = 0;                // calls of opendo under way
bool g_paused = false;          // a pause statement has returned; set until the next run starts
bool g_resumeRecorded = false;  // the innermost call of a pause has stored the resume line

// A loop that the current call has entered: its first body line and its spec.
struct OpenLoop {
    int bodyStart;
    QString spec;
};

const QString kComma = QStringLiteral(",");

void EndOfRun() {
    vardict().removeAll();
    g_paused = false;
    if (Run().runinfo[1] == kScriptMode)
        Host().endProcess(0);
}

// The input pause of `input.text` and `me.text_input`: field 1 is the title, field 0 the
// name of the variable to fill.
void InputPause(const QString& args) {
    const QString title = GetArgument(args, kComma, 1, 1);
    const QString name = GetArgument(args, kComma, 0, 1);
    Host().showInputPrompt(title, name);
    g_paused = true;
}

// Runs the extra passes of a loop body: the body has already run once in the normal course
// of the run, so a count n runs it n - 1 more times (the integer nearest n - 2, plus one).
void RunWhileLoop(const QString& spec, int bodyStart, int bodyEnd) {
    const QString f0 = GetArgument(spec, kComma, 0, 1);
    const QString f1 = GetArgument(spec, kComma, 1, 1);
    if (f0 != u"count") {
        TraceWhy(QStringLiteral("the loop repeats nothing: the first field of while.start is "
                                "\"%1\", not \"count\"")
                     .arg(f0));
        return;
    }
    const double n = ToNumber(f1);
    if (n > 0) {
        const std::int32_t lastPass = ToInt32(n - 2);
        for (std::int32_t k = 0; k <= lastPass && k >= 0; ++k) {
            opendo(bodyStart, bodyEnd);
            if (g_paused)
                return;
            // A body of comments or nothing reaches no wait: events still run every 50 ms.
            KeepResponsive(std::max(1, bodyEnd - bodyStart + 1));
            if (k == INT32_MAX)
                break;
        }
    }
}

Handler HandlerFor(QStringView word) {
    for (const DispatchEntry& entry : DispatchTable()) {
        if (word == entry.word)
            return entry.handler;
    }
    return nullptr;
}

// A word in no row does nothing; the trace says what was likely meant.
void TraceUnknownWord(const QString& word) {
    if (word.isEmpty() || word.front().isSpace()) {
        TraceWhy(
            QStringLiteral("the line begins with a blank or a tab: a statement begins "
                           "at the line's first character"));
    } else if (HandlerFor(word.toLower()) || word.toLower() == u"while") {
        TraceWhy(QStringLiteral("unknown word \"%1\" (words are written in lower case: "
                                "\"%2\")")
                     .arg(word, word.toLower()));
    } else {
        TraceWhy(QStringLiteral("unknown word \"%1\"").arg(word));
    }
}

void RunHandler(const QString& word, const QString& sub, const QString& args) {
    if (const Handler handler = HandlerFor(word)) {
        handler(sub, args);
    } else {
        TraceUnknownWord(word);
    }
}

// Dispatches one statement. Returns normally, or throws for a failing step.
void Dispatch(const QString& word, const QString& sub, const QString& args, int line,
              QVector<OpenLoop>& loops) {
    RunState& run = Run();
    if (word == u"os") {
        RunHandler(word, sub, args);
        if (sub == u"tips")
            g_paused = true;
        return;
    }
    if (word == u"while") {
        if (sub == u"start") {
            run.runrange[0] = line + 1;
            loops.append({line + 1, args});
        } else if (sub == u"end") {
            run.runrange[1] = line - 1;
            if (loops.isEmpty()) {  // a stray end repeats nothing
                TraceWhy(QStringLiteral("while.end without a while.start before it in this run"));
                return;
            }
            const OpenLoop loop = loops.takeLast();
            RunWhileLoop(loop.spec, loop.bodyStart, line - 1);
            if (g_paused)
                return;
            run.runrange[0] = line;
            run.runrange[1] = static_cast<int>(run.runlist.size()) - 1;
        } else {
            TraceUnknownSubCommand(word, sub);
        }
        return;
    }
    if (word == u"input") {
        if (sub == u"text") {
            InputPause(args);
        } else if (sub.left(5) == u"enter") {
            RunHandler(word, sub, args);
        } else {
            TraceUnknownSubCommand(word, sub);
        }
        return;
    }
    if (word == u"me") {
        if (sub == u"text_input") {
            InputPause(args);
        } else {
            RunHandler(QStringLiteral("input"), sub, args);
        }
        return;
    }
    // "os", "input" and "me" were decided above; the rest go to the first matching word.
    RunHandler(word, sub, args);
}

}  // namespace

std::array<DispatchEntry, 12>& DispatchTable() {
    static std::array<DispatchEntry, 12> table = {{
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
        // "os" pauses after "tips"; "while", "input" and "me" are decided in Dispatch, the
        // latter two handing their other sub-commands to the "input" entry.
        {u"os", RunOsCommand},
        {u"input", RunInputCommand},
    }};
    return table;
}

RunPhase CurrentPhase() {
    if (g_depth > 0)
        return RunPhase::Running;
    return g_paused ? RunPhase::Paused : RunPhase::Idle;
}

void opendo(int first, int last) {
    RunState& run = Run();
    if (g_depth == 0)
        g_paused = g_resumeRecorded = false;  // a start or resume ends a pause
    struct Depth {
        Depth() { ++g_depth; }
        ~Depth() { --g_depth; }
    } depth;

    if (first == run.runlist.size()) {  // nothing left to run
        EndOfRun();
        return;
    }
    QVector<OpenLoop> loops;
    for (int i = first; i <= last; ++i) {
        if (i < 0 || i >= run.runlist.size())
            break;
        const QString line = run.runlist.at(i);
        if (const std::optional<Statement> statement = SplitStatement(line)) {
            const auto& [word, sub, args] = *statement;

            TraceStatementStart(i, line);
            QString failure;
            try {
                WaitMs(10.0);
                Dispatch(word, sub, args, i, loops);
            } catch (const std::exception& e) {
                // The statement is abandoned at its failing step; the run goes on.
                failure = QString::fromUtf8(e.what());
            }
            TraceStatementEnd(failure);
            if (g_paused) {
                // Only the call in which the pause happened records the resume line; the
                // enclosing calls (loop passes and the run around them) return untouched.
                if (!g_resumeRecorded) {
                    run.runrange[0] = i + 1;
                    g_resumeRecorded = true;
                }
                return;
            }
        }
        if (i == run.runlist.size() - 1)
            EndOfRun();
    }
}

void ResumeRun() {
    RunState& run = Run();
    opendo(run.runrange[0], static_cast<int>(run.runlist.size()) - 1);
}

void DropPausedRun() {
    g_paused = g_resumeRecorded = false;
}

}  // namespace engine
