/*
 * Starts the browser program found under the program folder, passing the whole command line as its
 * single argument.
 */
#include "engine/commands/browser_program.h"

#include "platform/opener.h"
#include "platform/program_folder.h"

namespace engine {

void StartBrowserProgram(const QString& commandLine) {
    platform::StartDetached(
        platform::ProgramFolder() + QStringLiteral("/config/module/net/browser/browser"),
        {commandLine});
}

}  // namespace engine
