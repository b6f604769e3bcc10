#include "engine/arguments.h"
#include "engine/commands/commands.h"
#include "engine/trace.h"
#include "engine/wait.h"

namespace engine {

// `time.sleep <length>`: waits the length, in milliseconds, while events are handled.
void RunTimeCommand(RunContext& run, const QString& sub, const QString& args) {
    if (sub != u"sleep") {
        TraceUnknownSubCommand(u"time", sub);
        return;
    }
    WaitMs(GetArgument(run, args, QStringLiteral(":"), 0, 1));
}

}  // namespace engine
