#include "tools/keyword_list/message_box.h"

#include <QWidget>

#include "ui/message_box.h"

namespace keywordlist {
namespace {

// The window kit's owned box: once answered, the keyboard goes back to the editor window
// it spoke for, to the box that had the focus, so the keys typed next (Esc included) land
// there and not on the desktop.
int Ask(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    ui::OwnedMessageBox box(QMessageBox::NoIcon, title, text, buttons,
                            parent && parent->isVisible() ? parent : nullptr);
    box.setDefaultButton(defaultButton);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& title, const QString& text) {
    Ask(parent, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool AskOkCancel(QWidget* parent, const QString& title, const QString& text) {
    return Ask(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
}

FailedSaveChoice AskAfterFailedSave(QWidget* parent, const QString& title, const QString& text) {
    switch (Ask(parent, title, text,
                QMessageBox::Retry | QMessageBox::Discard | QMessageBox::Cancel,
                QMessageBox::Retry)) {
        case QMessageBox::Retry:
            return FailedSaveChoice::Retry;
        case QMessageBox::Discard:
            return FailedSaveChoice::Discard;
        default:
            return FailedSaveChoice::Cancel;
    }
}

}  // namespace keywordlist
