#include "engine/arguments.h"
#include "engine/commands/commands.h"
#include "engine/variables.h"

namespace engine {

// `set.<name> <expression>`: the sub-command, exactly as written, names the variable; the
// whole argument text is one field.
void RunSetCommand(const QString& sub, const QString& args) {
    SetVariable(sub, GetArgument(args, QString(), 0, 1));
}

}  // namespace engine
