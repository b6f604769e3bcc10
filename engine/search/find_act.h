#pragma once

#include <QString>

namespace engine {

// `os.find_pic picture,area,offset,action`: finds the picture on the screen and acts on
// the first hit.
void FindPictureAndAct(const QString& args);
// `os.find_color colour,area,offset,action`: finds the colour and acts on the first hit.
void FindColorAndAct(const QString& args);

}  // namespace engine
