#pragma once

#include <QString>

#include "platform/screen_capture.h"

namespace searchtest {

// The picture search rule written out as directly as it reads, pixel by pixel and channel
// by channel, with none of the search's precomputation: the reference that the fast search
// must agree with. Gives the result text: column "," row relative to the screen image, or "".
QString OracleFindPicture(const platform::BgrxImage& picture, const platform::BgrxImage& screen,
                          int tolR, int tolG, int tolB);

}  // namespace searchtest
