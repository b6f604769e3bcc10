#pragma once

#include <QByteArray>
#include <QString>

#include "platform/desktop_entry.h"

namespace platform {

// A file type tied to the program that opens it, in the user's XDG folders: the desktop's
// counterpart of a file extension's class and open command.
struct FileType {
    QString mimeType;  // "application/x-..."
    QString comment;   // what the desktop calls the type
    QString glob;      // the file names of the type ("*.ext")
    QString id;        // names the type's package file and the opening program's entry
    DesktopEntry opener;
};

// Ties the type to its program, each step skipped when it fails and the rest carried on:
// - the MIME package <data home>/mime/packages/<id>.xml, the user's MIME database then
//   rebuilt with update-mime-database (waited for);
// - the desktop entry <data home>/applications/<id>.desktop;
// - "<type>=<id>.desktop" in the [Default Applications] group of
//   <config home>/mimeapps.list, every other line of that file kept as it was.
// The data and config homes are XDG_DATA_HOME and XDG_CONFIG_HOME (by default
// ~/.local/share and ~/.config). False when any step failed.
bool RegisterFileType(const FileType& type);

// The MIME package's text: the type, its comment and glob, a kind of plain text.
QByteArray MimePackageText(const FileType& type);

// `mimeapps` with `mimeType` set to `desktopId` in its [Default Applications] group: an
// existing line for the type replaced, else a line added at the end of the group, else the
// group added at the end. Line ends and all other lines are kept byte for byte.
QByteArray WithDefaultApplication(const QByteArray& mimeapps, const QString& mimeType,
                                  const QString& desktopId);

}  // namespace platform
