#include "engine/commands/commands.h"
#include "engine/commands/mouse.h"

namespace engine {

void RunMouseCommand(const QString& sub, const QString& args) {
    (void)sub;
    (void)args;
}

}  // namespace engine
