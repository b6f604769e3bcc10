#pragma once

#include <QString>

namespace engine {

// The cursor position in screen pixels as "x:y" (the name `mouse.xy`).
QString MouseXY();

}  // namespace engine
