#include "platform/user_identity.h"

#include <unistd.h>

namespace platform {

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

}  // namespace platform
