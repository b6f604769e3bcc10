#pragma once

#include <QString>
#include <functional>

namespace platform {

// One launcher per program folder. The launcher holds an exclusive lock on the lock file
// in the program folder; script-mode processes hold a shared lock on the same file while
// they run. So a launcher started while another launcher or a script of the same program
// folder runs finds the lock taken and ends, while a script never waits and is never
// refused. The lock depends on nothing but the folder: every start of one program folder
// sees it, whatever its environment. The lock goes with the process (flock on a descriptor
// that child programs do not inherit).

// Takes the exclusive lock for `programFolder`. False when another process of that
// program folder holds the lock (or no lock can be had at all).
bool AcquireLauncherLock(const QString& programFolder);

// Takes the shared lock for `programFolder` when it is free; does nothing otherwise.
void HoldScriptLock(const QString& programFolder);

// A second start of the launcher asks the running one to come to the front: the launcher
// listens on a local socket named after its user and the file it locked, and a connection
// from the same user is the request.

// The launcher: calls `onRequest` (on the event loop) for every request that arrives.
// Called once the launcher lock is held.
void ListenForShowRequests(const QString& programFolder, std::function<void()> onRequest);

// A start that did not get the launcher lock: asks the launcher of `programFolder` to come
// to the front. False when no launcher listens (the lock is held by scripts only). A
// launcher that holds the lock but does not listen yet is waited for briefly.
bool RequestShow(const QString& programFolder);

// The lock file of `programFolder`: "tarnevik_one.lock" in the folder. Where it cannot be
// made or opened (a folder this user may not write), the folder itself is locked.
QString InstanceLockPath(const QString& programFolder);

}  // namespace platform
