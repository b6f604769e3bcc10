#pragma once

#include <QString>

namespace library {

// True when `name` can name a workflow folder under config/apps: not empty, not beginning
// with "." (so not "." or "..", nor a hidden folder, which the library never lists), and
// free of "/", "\", NUL and control characters. A name that fails never becomes a path of
// the library; the package installs stage their work under such names.
bool IsLibraryName(const QString& name);

// True when `name`, blanks at its ends aside, holds one of \ / : * ? " < | >, the
// characters a folder name of the editor's and the package prompt's boxes may not hold.
bool HoldsRefusedCharacter(const QString& name);

// True for a store package name the store installs: a library name without ":" or "\".
bool IsStorePackageName(const QString& name);

}  // namespace library
