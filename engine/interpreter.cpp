// The statement interpreter of the engine (engine.h): ranges of lines, dispatch, pauses,
// loops and the end of a run.

#include "engine/engine.h"

#include <QVector>
#include <algorithm>

#include "engine/arguments.h"
#include "engine/numbers.h"
#include "engine/statement.h"
#include "engine/trace.h"
#include "engine/wait.h"

namespace engine {

// A loop that a range of lines has entered: its first body line and its spec.
struct Engine::OpenLoop {
    int bodyStart;
    QString spec;
};

namespace {
const QString kComma = QStringLiteral(",");
}  // namespace

void Engine::EndOfRun() {
    context_.variables.clear();
    paused_ = false;
    if (context_.mode == RunMode::Script)
        context_.host().endProcess(0);
}

// The input pause of `input.text` and `me.text_input`: field 1 is the title, field 0 the
// name of the variable to fill.
void Engine::InputPause(const QString& args) {
    const QString title = GetArgument(context_, args, kComma, 1, 1);
    const QString name = GetArgument(context_, args, kComma, 0, 1);
    context_.host().showInputPrompt(title, name);
    paused_ = true;
}

// Runs the extra passes of a loop body: the body has already run once in the normal course
// of the run, so a count n runs it n - 1 more times (the integer nearest n - 2, plus one).
void Engine::RepeatLoopBody(const QString& spec, int bodyStart, int bodyEnd) {
    const QString f0 = GetArgument(context_, spec, kComma, 0, 1);
    const QString f1 = GetArgument(context_, spec, kComma, 1, 1);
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
            RunLines(bodyStart, bodyEnd);
            if (paused_)
                return;
            // A body of comments or nothing reaches no wait: events still run every 50 ms.
            KeepResponsive(std::max(1, bodyEnd - bodyStart + 1));
            if (k == INT32_MAX)
                break;
        }
    }
}

CommandHandler Engine::HandlerFor(QStringView word) const {
    for (const CommandEntry& entry : commands_) {
        if (word == entry.word)
            return entry.handler;
    }
    return nullptr;
}

// A word in no row does nothing; the trace says what was likely meant.
void Engine::TraceUnknownWord(const QString& word) const {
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

void Engine::RunHandler(const QString& word, const QString& sub, const QString& args) {
    if (const CommandHandler handler = HandlerFor(word)) {
        handler(context_, sub, args);
    } else {
        TraceUnknownWord(word);
    }
}

// Dispatches one statement. Returns normally, or throws for a failing step.
void Engine::Dispatch(const QString& word, const QString& sub, const QString& args, int line,
                      QVector<OpenLoop>& loops) {
    RunContext& run = context_;
    if (word == u"os") {
        RunHandler(word, sub, args);
        if (sub == u"tips")
            paused_ = true;
        return;
    }
    if (word == u"while") {
        if (sub == u"start") {
            run.resumeLine = line + 1;
            loops.append({line + 1, args});
        } else if (sub == u"end") {
            run.lastLine = line - 1;
            if (loops.isEmpty()) {  // a stray end repeats nothing
                TraceWhy(QStringLiteral("while.end without a while.start before it in this run"));
                return;
            }
            const OpenLoop loop = loops.takeLast();
            RepeatLoopBody(loop.spec, loop.bodyStart, line - 1);
            if (paused_)
                return;
            run.resumeLine = line;
            run.lastLine = static_cast<int>(run.lines.size()) - 1;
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

void Engine::RunLines(int first, int last) {
    RunContext& run = context_;
    if (depth_ == 0)
        paused_ = resumeRecorded_ = false;  // a start or resume ends a pause
    struct Depth {
        explicit Depth(int& depth) : depth_(depth) { ++depth_; }
        ~Depth() { --depth_; }
        int& depth_;
    } depth(depth_);

    if (first == run.lines.size()) {  // nothing left to run
        EndOfRun();
        return;
    }
    QVector<OpenLoop> loops;
    for (int i = first; i <= last; ++i) {
        if (i < 0 || i >= run.lines.size())
            break;
        const QString line = run.lines.at(i);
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
            if (paused_) {
                // Only the range in which the pause happened records the resume line; the
                // enclosing ranges (loop passes and the run around them) return untouched.
                if (!resumeRecorded_) {
                    run.resumeLine = i + 1;
                    resumeRecorded_ = true;
                }
                return;
            }
        }
        if (i == run.lines.size() - 1)
            EndOfRun();
    }
}

}  // namespace engine
