#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>

// A message box owned by the window it speaks for: kept in front of that window and
// centred over it, wide enough to show its title, and, when it closes, the keyboard goes
// back to that window, to the widget that had the focus before the box opened.
class OwnedMessageBox : public QMessageBox {
public:
    // `owner`: a widget of the window the box speaks for.
    OwnedMessageBox(Icon icon, const QString& title, const QString& text,
                    StandardButtons buttons, QWidget* owner);

    // Shows the box modal and returns its answer.
    int exec() override;

protected:
    void done(int result) override;

private:
    void HandBack();

    QPointer<QWidget> focus_;
    bool handedBack_ = false;
};

namespace shell {

// The program's message: OK only, no icon, the program's title, holding the whole program
// and above every other window; owned by the window of `owner`.
void ShowMessage(QWidget* owner, const QString& text);

}  // namespace shell
