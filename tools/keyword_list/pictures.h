#pragma once

#include <QPixmap>

// The pictures of the editor's images, drawn at the size of the image that shows them.
namespace keywordlist {

// A cross: the close pictures.
QPixmap ClosePicture(int size);
// A question mark in a ring: the help picture.
QPixmap HelpPicture(int size);

}  // namespace keywordlist
