#include "engine/commands/commands.h"

namespace engine {

void RunKeyboardCommand(const QString& sub, const QString& args) {
    (void)sub;
    (void)args;
}

}  // namespace engine
