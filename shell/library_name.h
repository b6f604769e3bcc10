#pragma once

#include <QString>

// True when `name` can name a workflow folder under config/apps: not empty, not "." or
// "..", and free of "/", "\", NUL and control characters. A name that fails never becomes
// a path of the library.
bool IsLibraryName(const QString& name);
