// The library editor's changes to the library: Add, Edit and Save, Rename and its OK,
// Delete, and the close pictures of the two panels.
//
// A workflow is the folder config/apps/<name> holding main.wf. Every step on disk comes
// before the list changes and before the order file is saved, so a failing step leaves the
// lists and config.txt as they were; it is reported as "Error" rather than passed over.

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "engine/filefunc.h"
#include "platform/text_file.h"
#include "platform/text_rewrite.h"
#include "shell/launcher_window.h"
#include "shell/library_editor.h"
#include "shell/library_name.h"
#include "shell/list_box.h"
#include "shell/script_editor.h"
#include "ui/message_box.h"

namespace {

// A file, a folder or a link of that name.
bool Exists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Writes a script's file text (its lines and the break that ends the file) as it is: the
// lines that were not changed keep their bytes, the others are written in the code page the
// script was read in. A script saved without changes keeps its bytes.
platform::RewriteResult WriteScript(const QString& folder, const QString& fileText) {
    return platform::RewriteText(folder + QStringLiteral("/main.wf"), fileText);
}

// Makes the workflow folder and its script; on a failure nothing of it is left behind.
platform::RewriteResult MakeWorkflow(const QString& folder, const QString& code) {
    if (!QDir().mkpath(folder))
        return {};
    const platform::RewriteResult written = WriteScript(folder, code);
    if (!written.written)
        QDir().rmdir(folder);
    return written;
}

// The message for a changed line that the script's code page cannot hold; the script is
// not written.
QString UnwritableLineMessage(int line) {
    return QStringLiteral("Line %1 cannot be written in the file's encoding").arg(line);
}

}  // namespace

QString LibraryEditor::ChosenName() const {
    ListBox* list = nullptr;
    if (menuList_ == MenuList::Library)
        list = launcher_.LibraryList();
    else if (menuList_ == MenuList::Matches)
        list = launcher_.MatchList();
    return list ? list->List(list->ListIndex()) : QString();
}

// The panels open with the focus in the box the user fills first.
void LibraryEditor::OpenAdd() {
    nameBox_->setEnabled(true);
    nameBox_->clear();
    codeEditor_->SetScript(QString());
    launcher_.ShowPanel(editPanel_);
    nameBox_->setFocus();
    mode_ = Mode::Add;
}

void LibraryEditor::OpenEdit() {
    const QString name = ChosenName();
    if (!name.isEmpty() && shell::RefuseBadName(name, &launcher_))
        return;
    nameBox_->setText(name);
    nameBox_->setEnabled(false);
    codeEditor_->SetScript(name.isEmpty() ? QString()
                                          : platform::ReadText(engine::WorkflowFolder(name) +
                                                               QStringLiteral("/main.wf"))
                                                .value_or(QString()));
    launcher_.ShowPanel(editPanel_);
    codeEditor_->setFocus();
    mode_ = Mode::Edit;
}

void LibraryEditor::Save() {
    const QString name = nameBox_->text();
    const QString folder = engine::WorkflowFolder(name);
    const QString code = codeEditor_->FileText();
    QWidget* window = &launcher_;
    const auto Message = [window](const QString& text) { ui::ShowMessage(window, text); };
    // A line that cannot be written keeps the panel open with the text, to be mended.
    platform::RewriteResult saved;
    if (mode_ == Mode::Add) {
        if (name.isEmpty()) {
            Message(QStringLiteral("Keyword is required"));
        } else if (!launcher_.CheckFolderName(name) || shell::RefuseBadName(name, &launcher_)) {
            // refused with its message
        } else if (Exists(folder)) {
            Message(QStringLiteral("The Keyword already exists, whether it is renamed ?"));
        } else if (saved = MakeWorkflow(folder, code); saved.unwritableLine > 0) {
            Message(UnwritableLineMessage(saved.unwritableLine));
            return;
        } else if (!saved.written) {
            Message(QStringLiteral("Error"));
        } else {
            QStringList rows = launcher_.LibraryList()->Rows();
            const int selected = launcher_.LibraryList()->ListIndex();
            rows.prepend(name);
            launcher_.LibraryList()->SetRows(rows);
            launcher_.LibraryList()->SetListIndex(selected >= 0 ? selected + 1 : -1);
            launcher_.ShowChangedLibrary();
            Message(QStringLiteral("Successfully"));
            launcher_.SaveLibraryOrder();
        }
    } else if (mode_ == Mode::Edit) {
        if (name.isEmpty()) {
            Message(QStringLiteral("Keyword is required"));
        } else if (shell::RefuseBadName(name, &launcher_)) {
            // refused with its message
        } else if (!QFileInfo(folder).isDir()) {
            Message(QStringLiteral("Error"));
        } else if (saved = WriteScript(folder, code); saved.unwritableLine > 0) {
            Message(UnwritableLineMessage(saved.unwritableLine));
            return;
        } else {
            Message(saved.written ? QStringLiteral("Successfully") : QStringLiteral("Error"));
        }
    }
    launcher_.ShowLauncherPanel();
    launcher_.CentreOnScreen();
}

void LibraryEditor::OpenRename() {
    oldNameBox_->setText(ChosenName());
    newNameBox_->clear();
    launcher_.ShowPanel(renamePanel_);
    newNameBox_->setFocus();
}

void LibraryEditor::ConfirmRename() {
    const QString newName = newNameBox_->text();
    const QString oldName = oldNameBox_->text();
    if (newName.isEmpty() || !launcher_.CheckFolderName(newName) ||
        shell::RefuseBadName(newName, &launcher_))
        return;
    if (Exists(engine::WorkflowFolder(newName))) {
        ui::ShowMessage(&launcher_, QStringLiteral("Keyword already exists"));
        return;
    }
    QStringList rows = launcher_.LibraryList()->Rows();
    const qsizetype row = rows.indexOf(oldName);
    if (row < 0 || shell::RefuseBadName(oldName, &launcher_))
        return;
    if (!QDir().rename(engine::WorkflowFolder(oldName), engine::WorkflowFolder(newName))) {
        ui::ShowMessage(&launcher_, QStringLiteral("Error"));
        return;
    }
    const int selected = launcher_.LibraryList()->ListIndex();
    rows[row] = newName;
    launcher_.LibraryList()->SetRows(rows);
    launcher_.LibraryList()->SetListIndex(selected);
    ui::ShowMessage(&launcher_, QStringLiteral("Successfully"));
    launcher_.ShowChangedLibrary();
    launcher_.ShowLauncherPanel();
    launcher_.SaveLibraryOrder();
}

void LibraryEditor::DeleteWorkflow() {
    OwnedMessageBox ask(QMessageBox::Information, QStringLiteral("提示"),
                        QStringLiteral("确定删除?"), QMessageBox::Yes | QMessageBox::No,
                        &launcher_);
    if (ask.exec() != QMessageBox::Yes)
        return;
    const QString name = ChosenName();
    if (name.isEmpty() || shell::RefuseBadName(name, &launcher_))
        return;
    try {
        // Links are removed, never followed; a folder that cannot go is not reported.
        engine::FolderAction(QStringLiteral("delfold"), engine::WorkflowFolder(name));
    } catch (const std::exception&) {
    }
    QStringList rows = launcher_.LibraryList()->Rows();
    if (rows.removeAll(name) == 0)
        return;
    launcher_.LibraryList()->SetRows(rows);
    launcher_.SaveLibraryOrder();
    launcher_.ShowChangedLibrary();
}

void LibraryEditor::CloseEditPanel() {
    launcher_.ShowLauncherPanel();
    launcher_.CentreOnScreen();
    launcher_.FocusKeywordAtEnd();
}

void LibraryEditor::CloseRenamePanel() {
    CloseEditPanel();
}
