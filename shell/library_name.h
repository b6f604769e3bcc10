#pragma once

#include <QString>

class QWidget;

// True when `name` can name a workflow folder under config/apps: not empty, not beginning
// with "." (so not "." or "..", nor a hidden folder, which the library never lists), and
// free of "/", "\", NUL and control characters. A name that fails never becomes a path of
// the library; the package installs stage their work under such names.
bool IsLibraryName(const QString& name);

namespace shell {

// The message for a name that cannot name a workflow folder.
QString BadNameMessage();

// Shows the message for bad names (system modal, owned by the window of `owner`) and gives
// true when `name` is no library name; gives false, showing nothing, for a good one.
bool RefuseBadName(const QString& name, QWidget* owner);

}  // namespace shell
