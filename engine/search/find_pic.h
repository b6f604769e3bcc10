#pragma once

#include <QString>

#include "engine/run_context.h"

namespace engine {

// Looks for the picture file in the rectangle (x, y, w, h) of the screen, each channel of
// a screen pixel allowed to deviate by the tolerance text's values (six hexadecimal
// digits: red, green, blue), and gives the first hit relative to the rectangle as column
// "," row, or "" (see PicturePattern for the box and the comparison rules).
//
// A missing file shows the missing-picture box (through the run's host) and gives "". An
// empty path, a bad tolerance or rectangle, and a file that does not decode throw
// ScriptError.
QString FindPictureOnScreen(RunContext& run, int x, int y, int w, int h, const QString& file,
                            const QString& tolerance);

}  // namespace engine
