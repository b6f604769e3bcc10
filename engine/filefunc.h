#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "engine/run_context.h"

namespace engine {

// Path and text-file helpers shared by the engine, the launcher and the store.
//
// "/" separates folders. Scripts written with "\" work unchanged: the helpers that
// normalise a path turn every "\" into "/", several of them in the caller's own text
// (marked "in place"), and look for the last "/" after that.
//
// GetFileName, GetParentPath, GetBaseName, GetExtension, ReadTextFile and FolderAction
// never fail. GetLinkTarget, ListSubfolders, ReadNthLine, SaveTextFile, WriteTextFile and
// CountOccurrences throw ScriptError to their callers.

// In place: "\" becomes "/". The text after the last "/" (all of it without one).
QString GetFileName(QString& path);
// In place: "\" becomes "/". Mode 0: up to and including the last "/"; mode 1: before
// it; "" without a "/" and for any other mode.
QString GetParentPath(QString& path, int mode);
// The target of the shortcut `path` (a symbolic link or shell-link file named "*.lnk",
// exact case, not hidden); "" for any other path. Throws when the shortcut cannot be read.
QString GetLinkTarget(const QString& path);
// The file name without its folder and last extension; "" when the last "." stands
// before the last separator.
QString GetBaseName(const QString& path);
// From the last "." to the end, wherever that "." stands; ".error" without a ".".
QString GetExtension(const QString& path);
// The workflow library: the program folder's "config/apps", without a trailing "/".
QString LibraryFolder();
// The folder of the workflow `name`: LibraryFolder() + "/" + name.
QString WorkflowFolder(const QString& name);
// Appends the name of every sub-folder of `folder` (not hidden), sorted by name as the
// Windows file system lists a folder.
void ListSubfolders(QStringList& list, const QString& folder);
// In place: "\" becomes "/". Expands "_pfold_/" and "_ppfold_/" to the folder of the
// run's workflow (script mode: the script's folder and its parent).
QString ResolvePackagePath(RunContext& run, QString& path);
// Text before and after the first occurrence of `separator`; nothing when it is absent.
std::optional<std::pair<QString, QString>> SplitAtFirst(const QString& text,
                                                        const QString& separator);
// Mode 0: the lines joined with nothing between; mode 1: each line followed by CR LF;
// other modes: "". A file that cannot be read gives "".
QString ReadTextFile(const QString& path, int mode);
// Line n of the file, 1 being the first. Throws, with the reason, for a file that cannot
// be read (ReadFileBytes: missing, no regular file, too large) and for n outside 1 to the
// number of lines.
QString ReadNthLine(const QString& path, int n);
// Writes text and CR LF. Mode "" or "覆盖": creates or replaces; "append": adds at the end.
// Throws for any other mode and when the file cannot be written.
void SaveTextFile(const QString& path, const QString& text, const QString& mode);
// Mode 0 appends, mode 1 creates or replaces; throws for other modes and failed writes.
void WriteTextFile(int mode, const QString& path, const QString& text);
// Action "delfold" removes the folder with everything in it. Symbolic links are removed,
// never followed: a link at `path` goes itself, and what it points to stays. A hidden
// folder, a file and the library root are left alone.
void FolderAction(const QString& action, const QString& path);
// How often `find` occurs in `text`, left to right without overlap. Throws for "".
int CountOccurrences(const QString& find, const QString& text);

}  // namespace engine
