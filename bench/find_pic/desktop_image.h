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

// Random pixels of little contrast: red uniform in 82-174 (93 values around 128), green and
// blue in 100-150. Against a picture of the same noise with the tolerance os.find_pic
// passes, each picture pixel's window holds nearly every screen value: green and blue never
// reject, and red only where the picture's and the screen's red lie at the band's two ends.
platform::BgrxImage LowNoiseImage(int w, int h, unsigned seed);

// The part (x, y, w, h) of an image.
platform::BgrxImage Crop(const platform::BgrxImage& image, int x, int y, int w, int h);

}  // namespace bench
