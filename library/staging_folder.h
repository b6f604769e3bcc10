#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace library {

// The names in the folder `fd` (without "." and ".."), read whole before anything in it
// changes.
std::vector<std::string> FolderEntryNames(int fd);

// A folder made fresh for one package install, in the folder that holds the workflow
// folders (the same file system, so that what is unpacked in it moves into place by a
// rename). mkdtemp makes it under a new name beginning with ".", which no workflow name
// can take: it is never anything that existed before, never a link, and never listed.
//
// It ends in one of three ways: moved into place under a free name, swapped with an
// existing workflow folder (whose old tree then sits under the staging name), or removed.
// Whatever sits under the staging name when the object goes is removed, without following
// links and without entering another file system.
class StagingFolder {
public:
    // Made in `parent`, which is made first when missing; isValid() tells whether it was.
    explicit StagingFolder(const QString& parent);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool isValid() const { return parentFd_ >= 0 && !name_.isEmpty(); }
    QString path() const;
    // Its name in the parent; empty once nothing is left under it.
    const QByteArray& name() const { return name_; }
    // A descriptor of the parent folder, valid while the object lives.
    int parentFd() const { return parentFd_; }

    // Moves the staged folder to `name` of the parent, where nothing may be. Nothing is
    // left to remove afterwards.
    bool MoveTo(const QByteArray& name);
    // Swaps the staged folder with the real folder `name` of the parent (never a link): the
    // staged tree takes its place at once, and the old tree is left under the staging name.
    // On failure both stay where they were.
    bool SwapWith(const QByteArray& name);
    // Removes what sits under the staging name. True when all of it went; what could not
    // be removed stays under the staging name.
    bool Remove();

private:
    QString parent_;
    int parentFd_ = -1;
    QByteArray name_;  // empty once nothing is left under it
};

}  // namespace library
