#include "shell/script_file.h"

#include <QDir>

#include "platform/text_file.h"

namespace shell {

std::optional<ScriptFile> ReadScriptFile(const QString& commandLine, QString* failure) {
    QString path = commandLine;
    if (commandLine.startsWith(u'"'))
        path = commandLine.size() >= 2 ? commandLine.mid(1, commandLine.size() - 2) : QString();
    const QString named = path;
    QString error;
    std::optional<QStringList> lines;
    if (path.isEmpty()) {
        error = QStringLiteral("no script file is named");
    } else if (!path.endsWith(QStringLiteral(".wf"))) {
        error = QStringLiteral("the name of a script file ends in \".wf\"");
    } else {
        // A relative path is taken from the current folder, so that the script's own
        // folder ("_pfold_", os.path_pfold) is where the script is, never the root.
        if (QDir::isRelativePath(path))
            path = QDir::current().absoluteFilePath(path);
        lines = platform::ReadLines(path, &error);
    }
    if (!lines) {
        *failure = QStringLiteral("tarnevik_one: cannot run %1: %2").arg(named, error);
        return std::nullopt;
    }
    return ScriptFile{path, *lines};
}

}  // namespace shell
