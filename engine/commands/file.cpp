#include "engine/arguments.h"
#include "engine/commands/commands.h"
#include "engine/filefunc.h"
#include "engine/numbers.h"
#include "engine/script_error.h"
#include "engine/variables.h"

namespace engine {
namespace {

// Field k of a file statement; a field that the argument text lacks is taken as empty.
QString Field(const QString& args, int k) {
    try {
        return GetArgument(args, QStringLiteral(","), k, 1);
    } catch (const ScriptError&) {
        return {};
    }
}

// `file.read path,mode,var`: mode "" joins the lines, "r" ends each with CR LF, a number n
// reads line n. A read that fails stores "".
void FileRead(const QString& args) {
    const QString var = Field(args, 2);
    QString path = Field(args, 0);
    const QString mode = Field(args, 1);
    QString text;
    try {
        if (mode.isEmpty()) {
            text = ReadTextFile(ResolvePackagePath(path), 0);
        } else if (mode == u"r") {
            text = ReadTextFile(ResolvePackagePath(path), 1);
        } else {
            text = ReadNthLine(ResolvePackagePath(path), ToInt16(mode));
        }
    } catch (const ScriptError&) {
        text.clear();
    }
    SetVariable(var, text);
}

// `file.save path,var,mode`: writes the variable's value and CR LF; mode "" or "覆盖"
// replaces the file, "append" adds. The path is used as written.
void FileSave(const QString& args) {
    QString mode = Field(args, 2);
    if (mode.isEmpty()) mode = QStringLiteral("覆盖");
    try {
        SaveTextFile(Field(args, 0), GetVariable(Field(args, 1)), mode);
    } catch (const ScriptError&) {
        // A file that cannot be written and an unknown mode write nothing; nothing is shown.
    }
}

}  // namespace

void RunFileCommand(const QString& sub, const QString& args) {
    const QString command = sub.toLower();
    if (command == u"read") {
        FileRead(args);
    } else if (command == u"save") {
        FileSave(args);
    }
}

}  // namespace engine
