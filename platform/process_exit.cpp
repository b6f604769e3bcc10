#include "platform/process_exit.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/x11_connection.h"

namespace platform {
namespace {
std::vector<std::function<void()>>& Hooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

void AddExitHook(std::function<void()> hook) {
    Hooks().push_back(std::move(hook));
}

void EndProcessNow(int status) {
    for (auto& hook : Hooks()) {
        try {
            hook();
        } catch (...) {
            // An exit hook must not keep the process alive.
        }
    }
    x11::Flush();
    std::fflush(nullptr);
    _exit(status);
}

}  // namespace platform
