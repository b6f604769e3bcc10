#pragma once

#include <QString>

namespace library {

// Installing a workflow package (a ZIP archive) into a workflow folder with the ZIP
// reader, whose safety rules hold for every entry (nothing is written outside the folder
// or through a symbolic link). Each unpacks into a staging folder of its own beside the
// target (see StagingFolder) and changes the target only when every entry was written and
// matched its CRC-32, in one rename: it returns true then. On failure nothing of `folder`
// has changed. Nothing is removed but the staging folder and, once the new tree has
// taken its place, the old tree of `folder`; a part of the old tree that cannot be removed
// stays in a hidden folder beside it.
//
// A link, or anything else that is no folder, in the place of `folder` is never replaced:
// the install fails.

// What an install does with a folder that exists in the workflow's place.
enum class ExistingFolder {
    // The package is unpacked over whatever the folder holds: entries replace files of the
    // same name, other files stay. A package with a file where the folder holds a folder
    // (or a folder where it holds a file or a link) fails as a whole.
    Merge,
    // The package takes the place of the folder, which is removed.
    Replace,
    // The install fails.
    Keep,
};

bool UnpackPackage(const QString& zip, const QString& folder, ExistingFolder existing);

}  // namespace library
