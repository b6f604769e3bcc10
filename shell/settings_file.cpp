#include "shell/settings_file.h"

#include "platform/private_profile.h"
#include "platform/program_folder.h"

namespace shell {

namespace {
// The profile functions' buffer: 1024 characters and the terminating NUL.
constexpr int kBufferSize = 1025;
}  // namespace

QString SettingsFilePath() {
    QString folder = platform::ProgramFolder();
    // The root folder already ends in "/".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("config/load/set.ini");
}

QString ReadIni(const QString& section, const QString& key) {
    return platform::profile::ReadString(SettingsFilePath(), section, key, QString(), kBufferSize);
}

void WriteIni(const QString& section, const QString& key, const QString& value) {
    platform::profile::WriteString(SettingsFilePath(), section, key, value);
}

}  // namespace shell
