#pragma once

#include <QString>

namespace engine {

// Starts the browser program, config/module/net/browser/browser under the program folder,
// with `commandLine` as its one argument, and does not wait for it. A missing program is
// not noticed.
void StartBrowserProgram(const QString& commandLine);

}  // namespace engine
