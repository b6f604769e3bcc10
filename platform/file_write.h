#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

enum class WriteMode {
    Overwrite,  // creates the file or replaces its content whole
    Append,     // adds at the end, creating a missing file
};

// Writes `bytes` into the file named `path`, so that whatever fails, the old content stays
// and what the name stands for is kept:
//
// - A missing file is made (through a symbolic link that points nowhere: the file it
//   names); a failed write removes it again.
// - A symbolic link is followed: the file it points to is written, the link stays.
// - Overwrite of a regular file writes a new file beside it and renames it over the old one
//   once every byte is written and flushed to disk, so a failed write (a full disk, a size
//   limit) keeps the old file whole. Only a file that such a replacement leaves the same
//   is replaced: one with no other hard link, whose owner, group and mode the new file
//   takes. Any other regular file (hard-linked, another user's file we may write but not
//   give away, one in a folder where nothing can be made) is rewritten in place.
// - Append adds at the end; a failed append cuts the file back to its old length.
// - A regular file that is the program's own standard output or error is only ever added
//   to, in both modes: what the program printed there before stays.
// - A folder, a device, a FIFO or a socket is refused at once, without being opened: its
//   writes could block for ever, or replace what is not ours to replace.
//
// Returns false with the reason (which does not repeat the path) when nothing or not all
// was written.
bool WriteFileBytes(const QString& path, const QByteArray& bytes, WriteMode mode,
                    QString* error = nullptr);

}  // namespace platform
