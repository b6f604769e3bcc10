/*
 * Turns the data of a drop into a path: the first local-file URL listed wins, and a name ending in
 * ".lnk" is swapped for its shortcut's target, with "" when that target cannot be read.
 */
#include "shell/dropped_file.h"

#include <QMimeData>
#include <QUrl>
#include <exception>

#include "engine/filefunc.h"

namespace shell {

QString FirstDroppedFile(const QMimeData* data) {
    if (!data)
        return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

QString ResolveShortcut(const QString& path) {
    if (!path.endsWith(u".lnk"))
        return path;
    try {
        return engine::GetLinkTarget(path);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace shell
