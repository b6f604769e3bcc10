#pragma once

#include <QString>

// The steps of setup's Install.
namespace setup {

// The main program: tarnevik_one in the program folder.
QString MainProgram();

// Creates or replaces a shortcut (a desktop entry) that starts `target` in its own folder,
// with the target's icon. A name not ending in ".desktop" (letter case ignored) gets it
// added; a name holding "/" is the shortcut file's full path, any other goes onto the
// desktop folder, which is made when it is missing. False when the file could not be
// written (a desktop folder that cannot be made, no rights).
bool CreateShortcutFile(const QString& name, const QString& target);

// Ties script files (*.wf) to `mainProgram`'s script mode: the type "application/x-userfile",
// opened by "<mainProgram>" with the file's path. False when a step failed.
bool RegisterScriptFileType(const QString& mainProgram);

// Install with the shortcut box ticked: the shortcut "Tarnevik one" to `mainProgram` and the
// script file type, each step done even when the other failed. The message that closes
// Install: "The installation is complete", or what failed.
QString InstallShortcutAndFileType(const QString& mainProgram);

}  // namespace setup
