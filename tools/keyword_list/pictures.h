#pragma once

#include <QPixmap>

// The help picture of the editor, drawn at the size of the image that shows it (the close
// pictures are the window kit's).
namespace keywordlist {

// A question mark in a ring: the help picture.
QPixmap HelpPicture(int size);

}  // namespace keywordlist
