#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>

namespace ui {

// A message box owned by the window it speaks for: kept in front of that window and
// centred over it, wide enough to show its title, and, when it closes, the keyboard goes
// back to that window, to the widget that had the focus before the box opened.
class OwnedMessageBox : public QMessageBox {
public:
    // `owner`: a widget of the window the box speaks for.
    OwnedMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                    QWidget* owner);

    // Shows the box modal and returns its answer.
    int exec() override;

protected:
    void done(int result) override;

private:
    void HandBack();

    QPointer<QWidget> focus_;
    bool handedBack_ = false;
};

// The program's title, which titles every message box that gives none of its own.
inline const QString kProgramTitle = QStringLiteral("Tarnevik one");

// A message box that holds the whole program until it is closed: application-modal, above
// every other window, OK button only. Events keep flowing while it is open. Without a
// desktop (no QApplication) nothing is shown.
void ShowSystemModalMessage(const QString& text, const QString& title = kProgramTitle,
                            QMessageBox::Icon icon = QMessageBox::NoIcon);

// The program's message: OK only, no icon, the program's title, holding the whole program
// and above every other window; owned by the window of `owner`.
void ShowMessage(QWidget* owner, const QString& text);

// Makes `box` hold the whole program and stay above every other window.
void MakeSystemModal(QMessageBox& box);

// Makes `box` wide enough for the window manager to show its whole title beside the
// title bar's buttons; a box sized for a short text alone would show only the title's
// first letters. Called once the box has its title and texts, before it is shown.
void WidenForTitle(QMessageBox& box);

}  // namespace ui
