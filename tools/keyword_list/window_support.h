#pragma once

#include <QString>

class QMimeData;

// What both editor windows need to take drops (with ui::FilterDrop).
namespace keywordlist {

// The text a drop brings: the path of the first dropped file when the drop is a list of
// local files (file managers add the files' addresses as text too, and the path is what
// is meant), else the dropped text, else the first dropped address.
QString DroppedText(const QMimeData* data);

// Whether a drop brings anything DroppedText can use.
bool CanDrop(const QMimeData* data);

}  // namespace keywordlist
