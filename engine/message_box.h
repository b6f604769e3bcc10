#pragma once

#include <QString>

class QMessageBox;

namespace engine {

// The program's title, which titles every message box that gives none of its own.
inline const QString kProgramTitle = QStringLiteral("Tarnevik one");

// A message box that holds the whole program until it is closed: application-modal, above
// every other window, OK button only, no icon. Events keep flowing while it is open.
void ShowSystemModalMessage(const QString& text, const QString& title = kProgramTitle);

// Makes `box` hold the whole program and stay above every other window.
void MakeSystemModal(QMessageBox& box);

// Makes `box` wide enough for the window manager to show its whole title beside the
// title bar's buttons; a box sized for a short text alone would show only the title's
// first letters. Called once the box has its title and texts, before it is shown.
void WidenForTitle(QMessageBox& box);

}  // namespace engine
