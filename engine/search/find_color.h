#pragma once

#include <QString>
#include <optional>

#include "engine/search/colour_text.h"
#include "engine/search/fast_search.h"
#include "platform/desktop.h"
#include "platform/pixels.h"

namespace engine {

// The first pixel of the image, in row-major order, whose red, green and blue are exactly
// the colour's; the reserved byte is not compared.
std::optional<SearchHit> FindColorInImage(const platform::PixelView& image, Rgb colour);
std::optional<SearchHit> FindColorInImage(const platform::BgrxImage& image, Rgb colour);

// Captures the rectangle (x, y, w, h) of the screen and gives the first pixel of exactly
// the colour text's colour, relative to the rectangle, as column "," row; "" when there is
// none. A colour text that is not six hexadecimal digits and a bad rectangle throw
// ScriptError. The screen is `desktop`'s.
QString FindColorOnScreen(platform::Desktop& desktop, int x, int y, int w, int h,
                          const QString& colour);

}  // namespace engine
