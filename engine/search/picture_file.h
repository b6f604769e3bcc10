#pragma once

#include <QSize>
#include <QString>

#include "platform/pixels.h"

namespace engine {

class EngineHost;

// Whether a picture file exists at the path: a file (or a link to one) whose name does not
// begin with "." (hidden files count as missing).
bool PictureFileExists(const QString& path);

// Decodes the picture (BMP, PNG, JPEG, GIF's first frame, ICO's first image and whatever
// else the image plug-ins read) as 32-bit RGB. A file that does not decode whole (damaged
// or cut short, so that part of the picture would be made up) throws ScriptError, every
// time the same.
//
// A picture wider or higher than `largest` (the screen it is to be looked for on) throws
// ScriptError too, and when its header tells its size, before anything is decoded: a
// picture many times the screen's size takes seconds to decode, and a cut file that claims
// such a size as long.
platform::BgrxImage LoadPicture(const QString& path, QSize largest = QSize());

// The box shown for a missing picture: "image", the path and "can not finf" in a box with
// the stop icon titled "ERR : Wrong !", holding the whole program and on top of other
// windows, shown by the engine's host.
void ShowMissingPictureBox(EngineHost& host, const QString& path);

}  // namespace engine
