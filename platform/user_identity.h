#pragma once

namespace platform {

// True when the process runs with the rights of the root user (effective user id 0).
bool RunningAsRoot();

}  // namespace platform
