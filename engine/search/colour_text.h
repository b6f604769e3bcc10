#pragma once

#include <QString>

namespace engine {

// A colour or tolerance of the screen search, one value 0-255 per channel.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Six hexadecimal digits, upper or lower case: red, green, blue ("58DDFF" is red 88, green
// 221, blue 255). Anything else, the empty text included, throws ScriptError.
Rgb ParseColourText(const QString& text);

}  // namespace engine
