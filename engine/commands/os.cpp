#include "engine/commands/commands.h"

namespace engine {

void RunOsCommand(const QString& sub, const QString& args) {
    (void)sub;
    (void)args;
}

}  // namespace engine
