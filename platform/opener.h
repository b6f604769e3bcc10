#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The desktop's "open" verb. Nothing here ever passes through a shell: programs are
// started with argument lists, detached, and nothing waits for them.
//
// When the environment variable TARNEVIK_OPEN_RUNNER names a program, that program is
// started instead of every start made here, with the program and the arguments that would
// have been started as its arguments, in the same order. Tests point it at a recorder.

// Opens `target`:
// - an executable file (a path holding "/", or a name found on PATH; "x.exe" stands for
//   "x" when no "x.exe" exists) is started directly, with `parameters` split into
//   arguments at blanks (double quotes group, three double quotes make a literal one);
// - a ".desktop" file is started through `gio launch`;
// - a folder, a document or an address ("scheme:...") is opened through `xdg-open`;
//   `parameters` are not used.
// Returns false when nothing was started (an empty or missing target, a start that
// failed). `pid`, when given, receives the id of the process started: the program itself
// when it was started directly, else xdg-open, gio or the runner.
bool OpenWithShell(const QString& target, const QString& parameters, qint64* pid = nullptr);

// Starts `program` detached with exactly `arguments` (the browser and download programs,
// which take their whole command line as one argument). False when the start failed.
bool StartDetached(const QString& program, const QStringList& arguments, qint64* pid = nullptr);

// True while the process `pid` (any process, not only a child of this one) exists.
bool ProcessRunning(qint64 pid);

// What OpenWithShell would start for `target` and `parameters`: the program first, then
// its arguments; empty when nothing would be started. Exposed for tests.
QStringList OpenCommandFor(const QString& target, const QString& parameters);

}  // namespace platform
