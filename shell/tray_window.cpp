#include "shell/tray_window.h"

void sett::Load() {}

void sett::RemoveTrayIcon() {}
