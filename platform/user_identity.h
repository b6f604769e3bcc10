#pragma once

namespace platform {

// True when the process runs with the rights of the root user (effective user id 0).
bool RunningAsRoot();

// True when the web engine may start here: not as root, unless the user switched its
// sandbox off in the environment (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox in
// QTWEBENGINE_CHROMIUM_FLAGS). The engine's sandbox cannot run for root.
bool WebEngineMayStart();

}  // namespace platform
