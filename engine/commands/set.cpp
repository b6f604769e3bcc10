#include "engine/arguments.h"
#include "engine/commands/commands.h"

namespace engine {

// `set.<name> <expression>`: the sub-command, exactly as written, names the variable; the
// whole argument text is one field.
void RunSetCommand(RunContext& run, const QString& sub, const QString& args) {
    run.variables.set(sub, GetArgument(run, args, QString(), 0, 1));
}

}  // namespace engine
