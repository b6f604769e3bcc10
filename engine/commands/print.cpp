#include "engine/arguments.h"
#include "engine/commands/browser_program.h"
#include "engine/commands/commands.h"
#include "engine/trace.h"
#include "platform/browser_command_line.h"

namespace engine {

// `print.html a0,a1` starts the browser program with "a0|||a1". The sub-command is
// compared as written: `print.HTML` does nothing.
void RunPrintCommand(RunContext& run, const QString& sub, const QString& args) {
    if (sub != u"html") {
        TraceUnknownSubCommand(u"print", sub);
        return;
    }
    const QString a0 = GetArgument(run, args, QStringLiteral(","), 0, 1);
    const QString a1 = GetArgument(run, args, QStringLiteral(","), 1, 1);
    StartBrowserProgram(a0 + browsercmd::kField + a1);
}

}  // namespace engine
