#include "shell/owned_message_box.h"

#include <QAbstractButton>

#include "engine/message_box.h"
#include "shell/window_activation.h"

// The box closes on a button (also pressed by its key or by Esc), which it reports before
// it hides, or by the window manager's close, which ends in done(): both while the box
// still has the focus.
OwnedMessageBox::OwnedMessageBox(Icon icon, const QString& title, const QString& text,
                                 StandardButtons buttons, QWidget* owner)
    : QMessageBox(icon, title, text, buttons, owner ? owner->window() : nullptr) {
    connect(this, &QMessageBox::buttonClicked, this, &OwnedMessageBox::HandBack);
}

int OwnedMessageBox::exec() {
    focus_ = FocusedWidget(parentWidget());
    handedBack_ = false;
    engine::WidenForTitle(*this);
    return QMessageBox::exec();
}

void OwnedMessageBox::done(int result) {
    HandBack();
    QMessageBox::done(result);
}

void OwnedMessageBox::HandBack() {
    if (handedBack_)
        return;
    handedBack_ = true;
    HandBackToOwner(this, focus_);
}

namespace shell {

void ShowMessage(QWidget* owner, const QString& text) {
    OwnedMessageBox box(QMessageBox::NoIcon, engine::kProgramTitle, text, QMessageBox::Ok, owner);
    engine::MakeSystemModal(box);
    box.exec();
}

}  // namespace shell
