// The library order file and the check of workflow names, shared by the library editor,
// the package install by drop and the store install.

#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "shell/launcher_window.h"
#include "shell/library_name.h"
#include "shell/list_box.h"
#include "ui/message_box.h"

#include <QSaveFile>

void frmSet::ConfigSave() {
    QByteArray bytes;
    for (const QString& row : List->Rows())
        bytes += row.toUtf8() + "\r\n";
    QSaveFile file(platform::ProgramFolder() + QStringLiteral("/config/load/config.txt"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

bool frmSet::checkpath(const QString& name, QWidget* owner) {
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
