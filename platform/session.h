#pragma once

#include <QString>
#include <QStringList>

namespace platform::session {

// The workstation actions. Each starts its program detached, with an argument list and
// never through a shell, and returns at once without waiting for it.
//
// When the environment variable TARNEVIK_SESSION_RUNNER names a program, every action
// starts that program instead, with one word as its only argument: "lock", "monitor-off",
// "log-off", "shut-down" or "restart". Tests point it at a recorder, so that no test ever
// locks, blanks, logs off, shuts down or restarts the machine.

enum class Action { Lock, MonitorOff, LogOff, ShutDown, Restart };

// The runner's word for an action.
QString Word(Action action);

// The program and arguments that carry out an action on this desktop (monitor-off has
// none: it is done through DPMS on the X connection).
QStringList CommandFor(Action action);

// Carries out the action; false when its program could not be started.
bool Run(Action action);

}  // namespace platform::session
