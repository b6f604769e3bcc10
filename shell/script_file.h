#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace shell {

// The script named on the command line of script mode, read before anything of the desktop
// is needed: a script that cannot be run is named and the program ends, with or without a
// display.
struct ScriptFile {
    QString path;       // the path as named, without its quotes, taken from the current folder
    QStringList lines;  // every line of the file, comments and empty lines included
};

// Reads the script named by `commandLine` (the whole text after the program name). A
// command line in double quotes loses them, and the script is loaded whole from the path
// without them. Nothing, with `*failure` set to the line that names the script as given and
// why it cannot be run, when the name is empty, does not end in ".wf" (exact case) or the
// file cannot be read.
std::optional<ScriptFile> ReadScriptFile(const QString& commandLine, QString* failure);

}  // namespace shell
