/*
 * Default ending hands the status straight to platform::EndProcessNow.
 */
#include "engine/host.h"

#include "platform/process_exit.h"

namespace engine {

void EngineHost::endProcess(int status) {
    platform::EndProcessNow(status);
}

}  // namespace engine
