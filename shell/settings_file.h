#pragma once

#include <QString>

namespace shell {

// The settings file `config/load/set.ini` under the program folder: one
// key at a time, with the profile functions' rules (platform/private_profile.h).

// The path of set.ini. The folder is never created.
QString SettingsFilePath();

// The value of `key` in `section`, cut to 1024 characters; "" when the key, the section or
// the file is missing.
QString ReadIni(const QString& section, const QString& key);

// Sets `key` of `section` to `value`, creating the file, the section or the key as needed.
// A file that cannot be written (no config/load folder) is not reported.
void WriteIni(const QString& section, const QString& key, const QString& value);

}  // namespace shell
