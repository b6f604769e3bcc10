/*
 * Answers a grab of the absent screen with black pixels of the asked size; one static instance
 * serves every caller.
 */
#include "platform/absent_desktop.h"

namespace platform {

std::unique_ptr<ScreenPixels> AbsentDesktop::grabScreen(int, int, int w, int h) {
    BgrxImage black;
    black.width = w;
    black.height = h;
    // Multiplied as size_t, not int: a 3 by 2 grab gives six zero pixels.
    black.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    return std::make_unique<CopiedScreenPixels>(std::move(black));
}

Desktop& NoDesktop() {
    static AbsentDesktop desktop;
    return desktop;
}

}  // namespace platform
