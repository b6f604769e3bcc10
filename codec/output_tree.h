#pragma once

#include <QString>

namespace codec {

// The folders and files that extraction makes below its target folder. The target
// folder itself is the caller's and is opened as given; below it, nothing is ever reached
// through a symbolic link: each level is opened relative to the one above without
// following links, so a link planted at a folder's place makes that folder fail, and a
// link (or file) at a file's place is replaced by a new regular file, never written
// through. Nothing below the target is ever made outside it.
class OutputTree {
public:
    explicit OutputTree(const QString& target);
    OutputTree(const OutputTree&) = delete;
    OutputTree& operator=(const OutputTree&) = delete;
    ~OutputTree();

    // The folder `relative` below the target ("" for the target itself; levels separated
    // by "/", empty and "." levels ignored), made level by level where missing. Returns a
    // descriptor the tree keeps, or -1.
    int OpenFolder(const QString& relative);

    // Creates the regular file `name` in `folder` for reading and writing, replacing a
    // file or link of that name. Returns a descriptor the caller owns, or -1 (a folder of
    // that name, a name that cannot be made).
    static int CreateFile(int folder, const QString& name);

private:
    int OpenTarget();
    void CloseCached();

    QString target_;
    int targetFd_ = -1;
    QString cachedRelative_;
    int cachedFd_ = -1;
};

// Makes the folder `path` with every missing parent. True when the folder exists.
bool CreateFolderPath(const QString& path);

}  // namespace codec
