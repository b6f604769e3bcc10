#pragma once

#include "platform/screen_capture.h"

namespace bench {

// The colour of the desktop's dark text.
inline constexpr std::uint32_t kTextColour = 0x141419;

// A 1920 x 1080 screen that looks like a desktop: a gradient wallpaper with icons,
// overlapping windows with title bars, toolbars and lines of dark "text" on white, and a
// task bar. The seed decides every detail.
platform::BgrxImage DesktopImage(unsigned seed);

// Uniformly random pixels.
platform::BgrxImage NoiseImage(int w, int h, unsigned seed);

// The part (x, y, w, h) of an image.
platform::BgrxImage Crop(const platform::BgrxImage& image, int x, int y, int w, int h);

}  // namespace bench
