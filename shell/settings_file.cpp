#include "shell/settings_file.h"

QString ReadIni(const QString& section, const QString& key) {
    (void)section;
    (void)key;
    return {};
}
