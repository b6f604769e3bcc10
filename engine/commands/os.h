#pragma once

#include "engine/run_context.h"

namespace engine {

// The workstation actions of the os word. Each goes through the session runner of the
// platform layer and returns at once. LogOff, ShutDown and Restart throw ScriptError when
// their program cannot be started; LockScreen and TurnOffMonitor report nothing.
void LockScreen();
// Loads the tray window first when it is not loaded (script mode has none).
void TurnOffMonitor(RunContext& run);
void LogOff();
void ShutDown();
void Restart();

}  // namespace engine
