#pragma once

#include <QIcon>
#include <QPixmap>

namespace ui {

// The pictures of the windows' images, drawn at the size of the image that shows them.

// A transparent square: the canvas a picture is drawn on.
QPixmap Blank(int size);
QIcon ProgramIcon();
// Three dots: the image that pops the main menu.
QPixmap MorePicture(int size);
// A cross: the close icons.
QPixmap ClosePicture(int size);

}  // namespace ui
