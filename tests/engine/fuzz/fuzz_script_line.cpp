// Fuzz target of a script line (packages bring scripts): the line is taken apart as the
// interpreter takes it, and its argument text goes through the argument grammar with every
// separator and mode the handlers use, templates and prefixed names included. Only
// ScriptError may come out of the grammar, and no value may grow beyond what its parts can
// give.
//
// Input: the line, as UTF-8 (a line break in it is kept: lines may hold a lone CR).
#include <QString>
#include <algorithm>

#include "engine/arguments.h"
#include "engine/host.h"
#include "engine/run_context.h"
#include "engine/script_error.h"
#include "engine/statement.h"
#include "tests/engine/fuzz/fuzz_support.h"

namespace {

using enginefuzz::Check;

// The run the lines are evaluated in: no windows, the variables below.
engine::EngineHost host;
engine::RunContext run(host);

// Variables a line may name, one of them holding the template placeholder itself.
const qsizetype kLongestValue = 64;

void SetUpVariables() {
    run.variables.clear();
    run.variables.set(QStringLiteral("a"), QStringLiteral("1"));
    run.variables.set(QStringLiteral("b"), QStringLiteral("x,y:z"));
    run.variables.set(QStringLiteral("p"), QStringLiteral("+?+"));
    run.variables.set(QStringLiteral("long"), QString(kLongestValue, u'L'));
    run.scriptPath = QStringLiteral("/tmp/fuzz/pack/main.wf");
    run.workflowName = QStringLiteral("pack");
}

// A value made of the argument text's own characters and expanded names: the longest a
// name expands to (a variable, a path, "\r\n") for each character at most.
void CheckValue(const QString& value, const QString& args) {
    Check(value.size() <= (args.size() + 1) * (kLongestValue + 256));
}

template <typename Evaluate>
void Evaluated(const QString& args, Evaluate evaluate) {
    try {
        CheckValue(evaluate(), args);
    } catch (const engine::ScriptError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enginefuzz::MakeApplication();
    SetUpVariables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<engine::Statement> statement = engine::SplitStatement(line);
    if (!statement) {
        Check(line.isEmpty() || line.startsWith(u"//"));
        return 0;
    }
    Check(line.startsWith(statement->word));
    Check(!statement->word.contains(u'.') && !statement->sub.contains(u'.'));
    Check(!statement->word.contains(u' ') || line.indexOf(u' ') == 0);

    const QString& args = statement->args;
    for (const QString& separator : {QStringLiteral(","), QStringLiteral(":"), QString()}) {
        for (int index = 0; index < 4; ++index) {
            for (int mode = 0; mode < 2; ++mode) {
                Evaluated(args,
                          [&] { return engine::GetArgument(run, args, separator, index, mode); });
            }
            Evaluated(args, [&] { return engine::GetField(args, separator, index); });
            Evaluated(args, [&] { return engine::TypedField(args, separator, index + 1); });
        }
    }
    Evaluated(args, [&] { return engine::OptionalArgument(run, args, 1); });
    Evaluated(args, [&] { return engine::EvaluateArgument(run, args, 1); });
    Evaluated(args, [&] { return engine::EvaluateArgument(run, args, 0); });
    return 0;
}
