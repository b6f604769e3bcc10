#pragma once

#include <QString>

namespace store {

// Installing a workflow package (a ZIP archive) into a workflow folder with the ZIP
// reader, whose safety rules hold for every entry (nothing is written outside the folder
// or through a symbolic link). Each unpacks into a hidden folder beside the target first
// and changes the target only when every entry was written and matched its CRC-32; each
// returns true then. On failure nothing of `folder` has changed.

// Unpacks `zip` into `folder` over whatever the folder holds: entries replace files of
// the same name, other files stay. A package with a file where the folder holds a folder
// (or a folder where it holds a file or a link) fails as a whole.
bool UnpackPackage(const QString& zip, const QString& folder);

// Unpacks `zip` as the whole of `folder`; `replace` lets it take the place of an existing
// folder, which is removed then.
bool UnpackPackageWhole(const QString& zip, const QString& folder, bool replace);

}  // namespace store
