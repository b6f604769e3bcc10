#include <QStringList>

#include "engine/arguments.h"
#include "engine/commands/commands.h"
#include "engine/host.h"
#include "engine/numbers.h"
#include "engine/script_error.h"
#include "engine/trace.h"

namespace engine {
namespace {

const QString kComma = QStringLiteral(",");

}  // namespace

// The text typed after the keyword (`input.enter...`, `me.enter...`) and `me.hide`. The
// interpreter decides which sub-commands of "input" and "me" reach this handler.
void RunInputCommand(RunContext& run, const QString& sub, const QString& args) {
    if (sub.startsWith(u"enter_")) {
        const std::int32_t n = ToInt32(sub.mid(sub.lastIndexOf(u'_') + 1));
        const QString typed = TextAfterFirstSpace(run.host().keywordText());
        const QString separator = GetArgument(run, args, kComma, 0, 1);
        const QString name = GetArgument(run, args, kComma, 1, 1);
        run.variables.set(name, TypedField(typed, separator, n));
    } else if (sub.startsWith(u"enter")) {
        const QString name = GetArgument(run, args, kComma, 0, 1);
        run.variables.set(name, TextAfterFirstSpace(run.host().keywordText()));
    } else if (sub == u"hide") {
        run.host().hideLauncher();
    } else {
        // "input" hands only its "enter" sub-commands here: the rest come from "me".
        TraceUnknownSubCommand(u"me", sub);
    }
}

}  // namespace engine
