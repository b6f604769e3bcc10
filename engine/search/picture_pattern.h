#pragma once

#include <cstdint>
#include <vector>

#include "engine/search/colour_text.h"
#include "platform/pixels.h"

namespace engine {

// What the picture search compares, worked out once per search: the box (the part of the
// picture that is compared) and, for every pixel of the box, the lowest and highest value
// each channel of a screen pixel may have to pass. Both bounds are packed like a pixel
// (0xXXRRGGBB); the reserved byte spans 0-255, so it never rejects.
struct PicturePattern {
    enum class Rule { Strict, Background };

    int boxX = 0;  // the box's first column and row in the picture
    int boxY = 0;
    int boxWidth = 0;
    int boxHeight = 0;
    Rule rule = Rule::Strict;
    bool hasBackground = false;     // four corners of one colour and at least one foreground pixel
    std::vector<std::uint32_t> lo;  // boxWidth × boxHeight, row by row
    std::vector<std::uint32_t> hi;
};

// The picture's background is the colour of its four corners when they agree. A pixel is
// foreground when all three of its channels differ from the background's. With a
// background the box runs from the first foreground pixel of the top scan (its column and
// row) to the last foreground row of the bottom scan and the last foreground column of the
// right scan, both included; without one, or without any foreground pixel, the box is the
// whole picture and the strict rule holds.
//
// Strict rule: |screen - picture| <= tolerance in every channel. Background rule: the
// same, except that a channel in which the picture pixel has the background's value has no
// upper limit. The background rule holds for pictures with a background unless the
// background's red and green differ and its blue is 0.
PicturePattern MakePicturePattern(const platform::BgrxImage& picture, Rgb tolerance);

}  // namespace engine
