// The library order file, the listing of installed workflows and the check of workflow
// names, shared by the library editor, the package install by drop and the store install.

#include "platform/file_write.h"
#include "platform/program_folder.h"
#include "shell/launcher_window.h"
#include "shell/library_name.h"
#include "shell/list_box.h"
#include "ui/message_box.h"

void LauncherWindow::SaveLibraryOrder() {
    QByteArray bytes;
    for (const QString& row : libraryList_->Rows())
        bytes += row.toUtf8() + "\r\n";
    // Replaced only once every byte is on disk: a failed write keeps the old order.
    platform::WriteFileBytes(platform::ProgramFolder() + QStringLiteral("/config/load/config.txt"),
                             bytes, platform::WriteMode::Overwrite);
}

bool LauncherWindow::CheckFolderName(const QString& name, QWidget* owner) {
    if (name.isEmpty())
        return false;
    static const QString refused = QStringLiteral("\\/:*?\"<|>");
    const QString trimmed = name.trimmed();
    for (QChar c : trimmed) {
        if (refused.contains(c)) {
            ui::ShowMessage(owner ? owner : this, shell::BadNameMessage());
            return false;
        }
    }
    return true;
}

// An installed workflow is the top row of both lists. A name listed already moves there
// instead of being listed twice.
void LauncherWindow::ListInstalled(const QString& name) {
    // In script mode the lists were never filled: read the library first, so that saving
    // the order keeps every workflow listed before.
    if (!libraryLoaded_)
        LoadLibraryList();
    for (ListBox* list : {libraryList_, matchList_}) {
        const int selected = list->ListIndex();
        const QString selectedRow = list->List(selected);
        QStringList rows = list->Rows();
        rows.removeAll(name);
        rows.prepend(name);
        list->SetRows(rows);
        if (selected >= 0)
            list->SetListIndex(static_cast<int>(rows.indexOf(selectedRow)));
    }
    SaveLibraryOrder();
}
