#pragma once

#include <QString>

class QMimeData;

namespace shell {

// The files dropped on the launcher's keyword box, the code editor and the prompt's input
// box.

// The path of the first local file the data lists; "" when it lists none (or no data).
QString FirstDroppedFile(const QMimeData* data);

// The target of a shortcut named "*.lnk" (exact case), "" when it cannot be read; any
// other path as it is.
QString ResolveShortcut(const QString& path);

}  // namespace shell
