#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// An XDG desktop entry ("[Desktop Entry]" key file) of type Application: the desktop's
// counterpart of a shortcut and of a file type's open command.
struct DesktopEntry {
    QString name;
    QStringList command;     // the program and its arguments, each quoted in Exec
    QString fieldCode;       // appended unquoted after the command ("%f"); may be empty
    QString workingFolder;   // Path; empty: none
    QString icon;            // Icon; empty: none
    QStringList mimeTypes;   // MimeType; empty: none
    bool noDisplay = false;  // kept out of the application menus
};

// The entry's file text, UTF-8 with LF line ends. Values are escaped so that any text
// (blanks, quotes, "$", "`", "\", "%", line breaks) reaches the started program as it
// stands: each word of Exec is quoted by the quoting rules of desktop entries. A program
// whose path holds "%" is started as "/usr/bin/env -C <its folder> ./<its name>", the only
// form in which desktops built on GLib load such an entry; it then runs in its folder.
QByteArray DesktopEntryText(const DesktopEntry& entry);

// Writes the entry to `path` whole (a temporary file renamed into place), readable by all
// and executable by its owner, as desktops want of launchers. False when it failed.
bool WriteDesktopEntry(const QString& path, const DesktopEntry& entry);

}  // namespace platform
