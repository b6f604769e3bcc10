#pragma once

#include <QString>

namespace store {

// Installing a workflow package (a ZIP archive) into a workflow folder with the ZIP
// reader, whose safety rules hold for every entry (nothing is written outside the folder
// or through a symbolic link). Each returns true when the archive was read and every
// entry written.

// Unpacks `zip` into `folder` over whatever the folder holds: entries replace files of
// the same name, other files stay. When the folder did not exist and the unpacking
// fails, the folder it began is removed again.
bool UnpackPackage(const QString& zip, const QString& folder);

// Unpacks `zip` beside `folder` first and puts the result in its place only when every
// entry was written; `replace` lets it take the place of an existing folder, which is
// removed then. On failure nothing of `folder` has changed.
bool UnpackPackageWhole(const QString& zip, const QString& folder, bool replace);

}  // namespace store
