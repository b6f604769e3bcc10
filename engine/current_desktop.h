#pragma once

#include "platform/desktop.h"

namespace engine {

// The desktop the commands drive. The program installs the X11 desktop at start-up, tests
// install a recording one; until one is installed the commands reach a desktop that is not
// there: events go nowhere and queries answer nothing, as on a machine without a display.
platform::Desktop& CurrentDesktop();
// Installs `desktop` (not owned); null restores the absent one.
void SetDesktop(platform::Desktop* desktop);

}  // namespace engine
