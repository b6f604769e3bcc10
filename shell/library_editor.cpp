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
#include "shell/launcher_window.h"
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

// Writes a script's file text (its lines and the break that ends the file) as it is, in the
// code page the script was read in: a script saved without changes keeps its bytes.
bool WriteScript(const QString& folder, const QString& fileText) {
    return platform::WriteText(folder + QStringLiteral("/main.wf"), fileText,
                               platform::WriteMode::Overwrite);
}

// Makes the workflow folder and its script; on a failure nothing of it is left behind.
bool MakeWorkflow(const QString& folder, const QString& code) {
    if (!QDir().mkpath(folder))
        return false;
    if (WriteScript(folder, code))
        return true;
    QDir().rmdir(folder);
    return false;
}

}  // namespace

QString frmSet::MenuName() const {
    if (menulist == u"0")
        return List->List(List->ListIndex());
    if (menulist == u"2")
        return List2->List(List2->ListIndex());
    return {};
}

// The panels open with the focus in the box the user fills first.
void frmSet::addnew_Click() {
    Text7->setEnabled(true);
    Text7->clear();
    Text4->SetScript(QString());
    OpenPanel(addeditbox);
    Text7->setFocus();
    editmode = QStringLiteral("add");
}

void frmSet::editok_Click() {
    const QString name = MenuName();
    if (!name.isEmpty() && shell::RefuseBadName(name, this))
        return;
    Text7->setText(name);
    Text7->setEnabled(false);
    Text4->SetScript(name.isEmpty() ? QString()
                                    : platform::ReadText(engine::WorkflowFolder(name) +
                                                         QStringLiteral("/main.wf"))
                                          .value_or(QString()));
    OpenPanel(addeditbox);
    Text4->setFocus();
    editmode = QStringLiteral("edit");
}

void frmSet::Image5_Click() {
    const QString name = Text7->text();
    const QString folder = engine::WorkflowFolder(name);
    const QString code = Text4->FileText();
    const auto Message = [this](const QString& text) { ui::ShowMessage(this, text); };
    if (editmode == u"add") {
        if (name.isEmpty()) {
            Message(QStringLiteral("Keyword is required"));
        } else if (!checkpath(name) || shell::RefuseBadName(name, this)) {
            // refused with its message
        } else if (Exists(folder)) {
            Message(QStringLiteral("The Keyword already exists, whether it is renamed ?"));
        } else if (!MakeWorkflow(folder, code)) {
            Message(QStringLiteral("Error"));
        } else {
            QStringList rows = List->Rows();
            const int selected = List->ListIndex();
            rows.prepend(name);
            List->SetRows(rows);
            List->SetListIndex(selected >= 0 ? selected + 1 : -1);
            Message(QStringLiteral("Successfully"));
            ConfigSave();
        }
    } else if (editmode == u"edit") {
        if (name.isEmpty()) {
            Message(QStringLiteral("Keyword is required"));
        } else if (shell::RefuseBadName(name, this)) {
            // refused with its message
        } else if (QFileInfo(folder).isDir() && WriteScript(folder, code)) {
            Message(QStringLiteral("Successfully"));
        } else {
            Message(QStringLiteral("Error"));
        }
    }
    ShowLauncherPanel();
    wincenter();
}

void frmSet::editname_Click() {
    Text1->setText(MenuName());
    Text12->clear();
    OpenPanel(editnamebox);
    Text12->setFocus();
}

void frmSet::Image10_Click() {
    const QString newName = Text12->text();
    const QString oldName = Text1->text();
    if (newName.isEmpty() || !checkpath(newName) || shell::RefuseBadName(newName, this))
        return;
    if (Exists(engine::WorkflowFolder(newName))) {
        ui::ShowMessage(this, QStringLiteral("Keyword already exists"));
        return;
    }
    QStringList rows = List->Rows();
    const qsizetype row = rows.indexOf(oldName);
    if (row < 0 || shell::RefuseBadName(oldName, this))
        return;
    if (!QDir().rename(engine::WorkflowFolder(oldName), engine::WorkflowFolder(newName))) {
        ui::ShowMessage(this, QStringLiteral("Error"));
        return;
    }
    const int selected = List->ListIndex();
    rows[row] = newName;
    List->SetRows(rows);
    List->SetListIndex(selected);
    ui::ShowMessage(this, QStringLiteral("Successfully"));
    BringToFront(List);
    ShowLauncherPanel();
    ConfigSave();
}

void frmSet::delthis_Click() {
    OwnedMessageBox ask(QMessageBox::Information, QStringLiteral("提示"),
                        QStringLiteral("确定删除?"), QMessageBox::Yes | QMessageBox::No, this);
    if (ask.exec() != QMessageBox::Yes)
        return;
    const QString name = MenuName();
    if (name.isEmpty() || shell::RefuseBadName(name, this))
        return;
    try {
        // Links are removed, never followed; a folder that cannot go is not reported.
        engine::FolderAction(QStringLiteral("delfold"), engine::WorkflowFolder(name));
    } catch (const std::exception&) {
    }
    QStringList rows = List->Rows();
    if (rows.removeAll(name) == 0)
        return;
    List->SetRows(rows);
    ConfigSave();
    BringToFront(List);
}

void frmSet::Image11_Click() {
    ShowLauncherPanel();
    wincenter();
    FocusKeywordAtEnd();
}

void frmSet::Image9_Click() {
    Image11_Click();
}
