#pragma once

#include <QString>
#include <functional>

class QEvent;
class QMimeData;
class QWidget;

// What both editor windows need.
namespace keywordlist {

// The text a drop brings: the path of the first dropped file when the drop is a list of
// local files (file managers add the files' addresses as text too, and the path is what
// is meant), else the dropped text, else the first dropped address.
QString DroppedText(const QMimeData* data);

// Whether a drop brings anything DroppedText can use.
bool CanDrop(const QMimeData* data);

// The drop handling of a control that takes dropped text, for its window's event filter:
// a drag is accepted while CanDrop holds and refused otherwise; a drop CanDrop accepts is
// handed to `dropped`. True for every drag and drop event (the control's own drop handling
// never sees them), false for any other event.
bool FilterDrop(QEvent* event, const std::function<void(const QMimeData*)>& dropped);

// Moves `window` to the middle of its screen.
void CentreOnScreen(QWidget* window);

}  // namespace keywordlist
