#include "shell/shell_host.h"

#include "shell/launcher_window.h"

void ShellHost::hideLauncher() { launcher_.hide(); }
