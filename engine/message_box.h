#pragma once

#include <QString>

namespace engine {

// The program's title, which titles every message box that gives none of its own.
inline const QString kProgramTitle = QStringLiteral("Tarnevik one");

// A message box that holds the whole program until it is closed: application-modal, above
// every other window, OK button only, no icon. Events keep flowing while it is open.
void ShowSystemModalMessage(const QString& text, const QString& title = kProgramTitle);

}  // namespace engine
