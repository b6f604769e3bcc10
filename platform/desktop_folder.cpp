/*
 * Finds the user's desktop folder through Qt's standard locations.
 */
#include "platform/desktop_folder.h"

#include <QStandardPaths>

namespace platform {

QString DesktopFolder() {
    // Qt answers an empty string when it cannot find the location.
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

}  // namespace platform
