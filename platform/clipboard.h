#pragma once

#include <QString>

namespace platform {

// The CLIPBOARD selection, through the toolkit. Each call throws std::runtime_error when
// no clipboard can be reached (no GUI application, no X server).
QString ClipboardText();
void SetClipboardText(const QString& text);
void ClearClipboard();

}  // namespace platform
