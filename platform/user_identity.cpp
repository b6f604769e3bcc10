#include "platform/user_identity.h"

#include <unistd.h>

#include <QString>
#include <QStringList>

namespace platform {

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

bool WebEngineMayStart() {
    if (!RunningAsRoot())
        return true;
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    return qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
        .split(u' ', Qt::SkipEmptyParts)
        .contains(QStringLiteral("--no-sandbox"));
}

}  // namespace platform
