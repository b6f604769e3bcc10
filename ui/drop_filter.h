#pragma once

#include <functional>

class QEvent;
class QMimeData;

namespace ui {

// The drop handling of a control, for the event filter of the control (or its viewport):
// a drag is accepted while `accepts` holds for what it brings and refused otherwise; a
// drop `accepts` holds for is accepted and then handed to `dropped`. True for every drag
// and drop event (the control's own drop handling never sees them), false for any other
// event.
bool FilterDrop(QEvent* event, const std::function<bool(const QMimeData*)>& accepts,
                const std::function<void(const QMimeData*)>& dropped);

}  // namespace ui
