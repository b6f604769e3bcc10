#pragma once

#include <QString>

// True when `name` can name a workflow folder under config/apps: not empty, not "." or
// "..", and free of "/", "\", NUL and control characters. A name that fails never becomes
// a path of the library.
bool IsLibraryName(const QString& name);

namespace shell {

// The message for a name that cannot name a workflow folder.
QString BadNameMessage();

// Shows the message for bad names (system modal) and gives true when `name` is no
// library name; gives false, showing nothing, for a good one.
bool RefuseBadName(const QString& name);

}  // namespace shell
