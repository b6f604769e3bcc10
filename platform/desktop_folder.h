#pragma once

#include <QString>

namespace platform {

// The user's desktop folder as the XDG user directories name it (~/Desktop by default).
QString DesktopFolder();

}  // namespace platform
