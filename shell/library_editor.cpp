// The library editor's changes to the library: Add, Edit and Save, Rename and its OK,
// Delete, and the close pictures of the two panels.
//
// The changes go to the library model, which makes each step on disk before the order
// changes; a failing step is reported as "Error" rather than passed over. The launcher's
// lists follow the model's signals.

#include <QFileInfo>
#include <QLineEdit>

#include "library/library.h"
#include "platform/text_file.h"
#include "shell/launcher_panels.h"
#include "shell/library_editor.h"
#include "shell/library_name.h"
#include "shell/list_box.h"
#include "shell/script_editor.h"
#include "ui/message_box.h"

namespace shell {

namespace {

// The message for a changed line that the script's code page cannot hold; the script is
// not written.
QString UnwritableLineMessage(int line) {
    return QStringLiteral("Line %1 cannot be written in the file's encoding").arg(line);
}

}  // namespace

QString LibraryEditor::ChosenName() const {
    ListBox* list = nullptr;
    if (menuList_ == MenuList::Library)
        list = libraryList_;
    else if (menuList_ == MenuList::Matches)
        list = matchList_;
    return list ? list->List(list->ListIndex()) : QString();
}

// The panels open with the focus in the box the user fills first.
void LibraryEditor::OpenAdd() {
    nameBox_->setEnabled(true);
    nameBox_->clear();
    codeEditor_->SetScript(QString());
    panels_.ShowPanel(editPanel_);
    nameBox_->setFocus();
    mode_ = Mode::Add;
}

void LibraryEditor::OpenEdit() {
    const QString name = ChosenName();
    if (!name.isEmpty() && shell::RefuseBadName(name, &launcher_))
        return;
    nameBox_->setText(name);
    nameBox_->setEnabled(false);
    codeEditor_->SetScript(name.isEmpty()
                               ? QString()
                               : platform::ReadText(library::ScriptPath(name)).value_or(QString()));
    panels_.ShowPanel(editPanel_);
    codeEditor_->setFocus();
    mode_ = Mode::Edit;
}

void LibraryEditor::Save() {
    const QString name = nameBox_->text();
    const QString code = codeEditor_->FileText();
    QWidget* window = &launcher_;
    const auto Message = [window](const QString& text) { ui::ShowMessage(window, text); };
    // A line that cannot be written keeps the panel open with the text, to be mended.
    platform::RewriteResult saved;
    if (mode_ == Mode::Add) {
        if (name.isEmpty()) {
            Message(QStringLiteral("Keyword is required"));
        } else if (shell::RefuseFolderCharacters(name, &launcher_) ||
                   shell::RefuseBadName(name, &launcher_)) {
            // refused with its message
        } else if (library::WorkflowExists(name)) {
            Message(QStringLiteral("The Keyword already exists, whether it is renamed ?"));
        } else if (saved = library_.Add(name, code); saved.unwritableLine > 0) {
            Message(UnwritableLineMessage(saved.unwritableLine));
            return;
        } else if (!saved.written) {
            Message(QStringLiteral("Error"));
        } else {
            Message(QStringLiteral("Successfully"));
        }
    } else if (mode_ == Mode::Edit) {
        if (name.isEmpty()) {
            Message(QStringLiteral("Keyword is required"));
        } else if (shell::RefuseBadName(name, &launcher_)) {
            // refused with its message
        } else if (!QFileInfo(library::WorkflowFolder(name)).isDir()) {
            Message(QStringLiteral("Error"));
        } else if (saved = library_.WriteScript(name, code); saved.unwritableLine > 0) {
            Message(UnwritableLineMessage(saved.unwritableLine));
            return;
        } else {
            Message(saved.written ? QStringLiteral("Successfully") : QStringLiteral("Error"));
        }
    }
    panels_.ShowLauncherPanel();
    panels_.CentreOnScreen();
}

void LibraryEditor::OpenRename() {
    oldNameBox_->setText(ChosenName());
    newNameBox_->clear();
    panels_.ShowPanel(renamePanel_);
    newNameBox_->setFocus();
}

void LibraryEditor::ConfirmRename() {
    const QString newName = newNameBox_->text();
    const QString oldName = oldNameBox_->text();
    if (shell::RefuseFolderCharacters(newName, &launcher_) ||
        shell::RefuseBadName(newName, &launcher_))
        return;
    if (library::WorkflowExists(newName)) {
        ui::ShowMessage(&launcher_, QStringLiteral("Keyword already exists"));
        return;
    }
    if (!library_.Names().contains(oldName) || shell::RefuseBadName(oldName, &launcher_))
        return;
    if (!library_.Rename(oldName, newName)) {
        ui::ShowMessage(&launcher_, QStringLiteral("Error"));
        return;
    }
    ui::ShowMessage(&launcher_, QStringLiteral("Successfully"));
    panels_.ShowLauncherPanel();
}

void LibraryEditor::DeleteWorkflow() {
    ui::OwnedMessageBox ask(QMessageBox::Information, QStringLiteral("提示"),
                            QStringLiteral("确定删除?"), QMessageBox::Yes | QMessageBox::No,
                            &launcher_);
    if (ask.exec() != QMessageBox::Yes)
        return;
    const QString name = ChosenName();
    if (name.isEmpty() || shell::RefuseBadName(name, &launcher_))
        return;
    library_.Remove(name);
}

void LibraryEditor::CloseEditPanel() {
    panels_.ShowLauncherPanel();
    panels_.CentreOnScreen();
    panels_.FocusKeywordAtEnd();
}

void LibraryEditor::CloseRenamePanel() {
    CloseEditPanel();
}

}  // namespace shell
