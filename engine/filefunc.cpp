/*
 * Implements the path, folder and text-file helpers of filefunc.h. Path helpers work on text
 * alone, after turning "\" into "/". File helpers go through the platform readers and writers and
 * turn their failures into ScriptError via FileFailure. ResolvePackagePath combines SplitAtFirst,
 * WorkflowFolder and GetParentPath to expand the workflow prefixes. FolderAction checks the path
 * with lstat and canonical paths before removing anything.
 */
#include "engine/filefunc.h"

#include <sys/stat.h>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

#include "engine/run_context.h"
#include "engine/script_error.h"
#include "platform/program_folder.h"
#include "platform/shortcut.h"
#include "platform/text_file.h"

namespace engine {
namespace {

// Accepts either separator, so it works on paths that are not normalised. It gives -1 when neither
// occurs, so mid(sep + 1) starts at 0.
qsizetype LastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

bool IsHiddenName(const QString& path) {
    QString name = path;
    // Trailing slashes are dropped, so "a/.cfg/" is judged by ".cfg". A lone "/" is kept, and its
    // empty file name is not hidden.
    while (name.endsWith(u'/') && name.size() > 1)
        name.chop(1);
    return QFileInfo(name).fileName().startsWith(u'.');
}

[[noreturn]] void FileFailure(const QString& reason,
                              ScriptError::Kind kind = ScriptError::Kind::Failure) {
    throw ScriptError(reason, kind);
}

}  // namespace

// Example: "C:\a\b.txt" becomes "C:/a/b.txt" in the caller's text and "b.txt" is returned. Without
// "/", lastIndexOf gives -1 and the whole text comes back.
QString GetFileName(QString& path) {
    path.replace(u'\\', u'/');
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// Example: "x/y/z" gives "x/y/" in mode 0 and "x/y" in mode 1.
QString GetParentPath(QString& path, int mode) {
    path.replace(u'\\', u'/');
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    if (mode == 0)
        return path.left(slash + 1);
    if (mode == 1)
        return path.left(slash);
    return {};
}

QString GetLinkTarget(const QString& path) {
    QFileInfo info(path);
    // exists() follows links and reports false for a link to nothing; isSymLink still counts such
    // a link.
    const bool exists = info.exists() || info.isSymLink();
    if (!exists || IsHiddenName(path) || !path.endsWith(u".lnk"))
        return {};
    if (auto target = platform::ReadShortcutTarget(path))
        return *target;
    FileFailure(QStringLiteral("The shortcut %1 cannot be read").arg(path));
}

QString GetBaseName(const QString& path) {
    const qsizetype sep = LastSeparator(path);
    // Example: "/a/b.tar.gz" gives "b.tar". "/a.d/file" gives "" because the last dot stands
    // before the last separator.
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return path.mid(sep + 1);
    if (dot < sep)
        return {};
    return path.mid(sep + 1, dot - sep - 1);
}

QString GetExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // Example: "a.txt" gives ".txt", and "a.b/c" gives ".b/c".
    return dot < 0 ? QStringLiteral(".error") : path.mid(dot);
}

void ListSubfolders(QStringList& list, const QString& folder) {
    QFileInfo info(folder);
    if (!info.exists())
        return;
    if (!info.isDir()) {
        FileFailure(QStringLiteral("%1 is no folder").arg(folder));
    }
    QDir dir(folder);
    if (!dir.isReadable()) {
        FileFailure(QStringLiteral("%1 cannot be searched").arg(folder));
    }
    // Hidden entries are not listed.
    QStringList names;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        // Names beginning with "." are skipped here as well.
        if (!it.fileName().startsWith(u'.'))
            names.append(it.fileName());
    }
    // In the order the Windows file system lists a folder, by name: the names compared
    // character by character in capitals (names that differ in letter case alone, which
    // only this file system can hold, in the order of their characters). The order in
    // which Linux file systems list a folder looks random.
    const auto capitals = [](const QString& name) {
        QString upper = name;
        for (QChar& c : upper)
            c = QChar(QChar::toUpper(c.unicode()));
        return upper;
    };
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        // Example: "b" and "B" have equal capitals, so plain comparison decides and "B" comes
        // first. "a" sorts before "B" because "A" < "B".
        const int order = QString::compare(capitals(a), capitals(b), Qt::CaseSensitive);
        return order != 0 ? order < 0 : a < b;
    });
    list.append(names);
}

QString LibraryFolder() {
    return platform::ProgramFolder() + QStringLiteral("/config/apps");
}

QString WorkflowFolder(const QString& name) {
    return LibraryFolder() + u'/' + name;
}

QString ResolvePackagePath(RunContext& run, QString& path) {
    path.replace(u'\\', u'/');
    // Paths not starting with "_p" come back normalised but otherwise unchanged. A "_p" path
    // without "/", or with any other head, gives "".
    if (!path.startsWith(u"_p"))
        return path;
    const auto parts = SplitAtFirst(path, QStringLiteral("/"));
    if (!parts)
        return {};
    const auto& [head, tail] = *parts;
    const QString workflow = WorkflowFolder(run.workflowName);
    if (head == u"_pfold_") {
        if (!run.workflowName.isEmpty())
            return workflow + u'/' + tail;
        // Normalises run.scriptPath in place. A script at "/s/w/run.txt" turns "_pfold_/x" into
        // "/s/w/x".
        return GetParentPath(run.scriptPath, 1) + u'/' + tail;
    }
    if (head == u"_ppfold_") {
        if (!run.workflowName.isEmpty())
            return workflow + u'/' + tail;
        QString folder = GetParentPath(run.scriptPath, 1);
        // Climbs twice: "/s/w/run.txt" gives "/s/w", then "/s", and so "/s/x".
        return GetParentPath(folder, 1) + u'/' + tail;
    }
    return {};
}

std::optional<std::pair<QString, QString>> SplitAtFirst(const QString& text,
                                                        const QString& separator) {
    const qsizetype at = text.indexOf(separator);
    if (at < 0)
        return std::nullopt;
    // Example: splitting "a/b/c" at "/" gives "a" and "b/c".
    return std::make_pair(text.left(at), text.mid(at + separator.size()));
}

QString ReadTextFile(const QString& path, int mode) {
    const auto lines = platform::ReadLines(path);
    if (!lines)
        return {};
    QString out;
    if (mode == 0) {
        for (const QString& line : *lines)
            out += line;
    } else if (mode == 1) {
        for (const QString& line : *lines)
            out += line + QStringLiteral("\r\n");
    }
    return out;
}

QString ReadNthLine(const QString& path, int n) {
    QString error;
    const auto lines = platform::ReadLines(path, &error);
    if (!lines) {
        FileFailure(QStringLiteral("could not read %1: %2").arg(path, error));
    }
    if (n < 1 || n > lines->size()) {
        FileFailure(QStringLiteral("Line %1 is not in %2").arg(n).arg(path));
    }
    return lines->at(n - 1);
}

void SaveTextFile(const QString& path, const QString& text, const QString& mode) {
    platform::WriteMode how;
    if (mode.isEmpty() || mode == u"覆盖") {
        how = platform::WriteMode::Overwrite;
    } else if (mode == u"append") {
        how = platform::WriteMode::Append;
    } else {
        FileFailure(QStringLiteral("Unknown write mode: %1").arg(mode),
                    ScriptError::Kind::UnknownMode);
    }
    QString error;
    if (!platform::WriteLine(path, text, how, &error)) {
        FileFailure(error);
    }
}

void WriteTextFile(int mode, const QString& path, const QString& text) {
    if (mode != 0 && mode != 1) {
        FileFailure(QStringLiteral("Unknown write mode: %1").arg(mode),
                    ScriptError::Kind::UnknownMode);
    }
    QString error;
    // Here mode 0 appends, whereas SaveTextFile's default mode overwrites.
    if (!platform::WriteLine(
            path, text, mode == 0 ? platform::WriteMode::Append : platform::WriteMode::Overwrite,
            &error)) {
        FileFailure(error);
    }
}

void FolderAction(const QString& action, const QString& path) {
    if (action != u"delfold" || path.isEmpty() || IsHiddenName(path))
        return;
    struct stat st {};
    // lstat examines a link itself rather than its target. A path that cannot be examined is left
    // alone.
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return;
    // A symbolic link (to a folder, or to nothing) goes itself; what it points to stays.
    if (S_ISLNK(st.st_mode)) {
        QFile::remove(path);
        return;
    }
    if (!S_ISDIR(st.st_mode))
        return;
    // Canonical paths resolve links and "..", so the library root or "/" reached by another
    // spelling is still refused. An empty result means the path could not be resolved.
    const QString target = QFileInfo(path).canonicalFilePath();
    const QString library = QFileInfo(LibraryFolder()).canonicalFilePath();
    if (target.isEmpty() || target == library || target == u"/")
        return;
    // QDir::removeRecursively removes symbolic links themselves and never descends into them.
    QDir(path).removeRecursively();
}

int CountOccurrences(const QString& find, const QString& text) {
    if (find.isEmpty()) {
        // An empty find would make the division below divide by zero.
        throw ScriptError(QStringLiteral("Division by zero: nothing to look for"));
    }
    // QString::count would also count overlapping occurrences ("aa" twice in "aaa").
    QString rest = text;
    // Example: "aa" in "aaa" leaves "a", and (3 - 1) / 2 = 1. In "aaaa" it leaves "", and (4 - 0)
    // / 2 = 2.
    rest.replace(find, QString());
    return static_cast<int>((text.size() - rest.size()) / find.size());
}

}  // namespace engine
