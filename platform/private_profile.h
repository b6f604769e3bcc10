#pragma once

#include <QString>

namespace platform::profile {

// Private profile (INI) files, read and written with the rules of the system's profile
// functions:
// - a section starts at a line "[name]" (blanks before "[" ignored; the name is the text
//   between "[" and the line's last "]"); a key line is "key=value", blanks around the key
//   and at both ends of the value dropped; a line without "=" is a key without a value;
// - section and key names are compared without regard to letter case, after the blanks at
//   their ends are dropped; the first section of a name is the one searched, and in it the
//   first key of the name;
// - a value enclosed in a pair of double or single quotes is read without them.
// Lines end in CR LF or LF; files are UTF-8 (GB18030 when they are not valid UTF-8) and are
// written in UTF-8 with CR LF.

// The value of `key` in `section` of the profile text, cut to `bufferSize` - 1 characters;
// `defaultValue` when the section or the key is missing.
QString ValueIn(const QString& text, const QString& section, const QString& key,
                const QString& defaultValue, int bufferSize);

// The profile text with `key` of `section` set to `value`: an existing key line is rewritten
// in place (keeping its key's spelling), a new key goes after the section's last line that
// is not blank, a new section goes at the end. Every other line stays as it was.
QString WithValue(const QString& text, const QString& section, const QString& key,
                  const QString& value);

// GetPrivateProfileString: the value from the file `path`, or `defaultValue` (also when the
// file cannot be read).
QString ReadString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue, int bufferSize);

// WritePrivateProfileString: sets the value in the file `path`, creating the file, the
// section or the key as needed. The folder is not created. The file is rewritten whole
// through a temporary file, so a failed write leaves the old file. False when the file could
// not be written.
bool WriteString(const QString& path, const QString& section, const QString& key,
                 const QString& value);

}  // namespace platform::profile
