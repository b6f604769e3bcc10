#pragma once

#include <QString>

// The settings file `config/load/set.ini`. Its reader comes with the hotkey dialog; until
// then every key reads as the empty text.
QString ReadIni(const QString& section, const QString& key);
