#pragma once

#include <QString>

#include "engine/run_context.h"

namespace engine {

// `os.find_pic picture,area,offset,action`: finds the picture on the screen and acts on
// the first hit.
void FindPictureAndAct(RunContext& run, const QString& args);
// `os.find_color colour,area,offset,action`: finds the colour and acts on the first hit.
void FindColorAndAct(RunContext& run, const QString& args);

}  // namespace engine
