#pragma once

#include <QString>

class QWidget;

// The editor's plain message boxes: application-modal, without an icon, shown over
// `parent` (or centred on the screen when it is hidden). When one is answered, the window
// it spoke for has the keyboard again.
namespace keywordlist {

void ShowMessage(QWidget* parent, const QString& title, const QString& text);

// OK and Cancel; true for OK.
bool AskOkCancel(QWidget* parent, const QString& title, const QString& text);

// After a failed save at close: try again, end without saving, or go back to the editor.
enum class FailedSaveChoice { Retry, Discard, Cancel };
FailedSaveChoice AskAfterFailedSave(QWidget* parent, const QString& title, const QString& text);

}  // namespace keywordlist
