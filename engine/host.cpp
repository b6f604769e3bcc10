#include "engine/host.h"

#include "platform/process_exit.h"

namespace engine {
namespace {
EngineHost g_default;
EngineHost* g_host = &g_default;
}  // namespace

void EngineHost::endProcess(int status) {
    platform::EndProcessNow(status);
}

EngineHost& Host() {
    return *g_host;
}

void SetHost(EngineHost* host) {
    g_host = host ? host : &g_default;
}

}  // namespace engine
