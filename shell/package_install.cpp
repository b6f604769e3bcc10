// Installing workflow packages dropped on the launcher's lists, and listing installed
// workflows.

#include "shell/package_install.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "engine/arguments.h"
#include "engine/filefunc.h"
#include "shell/launcher_window.h"
#include "shell/library_name.h"
#include "shell/list_box.h"
#include "shell/prompt_window.h"
#include "store/package_unpack.h"
#include "ui/drop_filter.h"
#include "ui/message_box.h"

namespace shell {

QString pendingzip;
int16_t pendingflag = 0;

}  // namespace shell

namespace {

// Both lists take dropped files on their viewports (where a list's drops arrive) and hand
// them to the launcher.
class PackageDropTarget : public QObject {
public:
    explicit PackageDropTarget(frmSet& launcher) : QObject(&launcher), launcher_(launcher) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        return ui::FilterDrop(
            event, [](const QMimeData* data) { return data && data->hasUrls(); },
            [this](const QMimeData* data) { launcher_.List_OLEDragDrop(data); });
    }

private:
    frmSet& launcher_;
};

}  // namespace

void frmSet::AcceptPackageDrops() {
    auto* target = new PackageDropTarget(*this);
    for (ListBox* list : {List, List2}) {
        list->setAcceptDrops(true);
        list->viewport()->setAcceptDrops(true);
        list->viewport()->installEventFilter(target);
    }
}

void frmSet::List_OLEDragDrop(const QMimeData* data) {
    if (!data || data->urls().isEmpty() || !data->urls().first().isLocalFile())
        return;
    const QString path = data->urls().first().toLocalFile();
    // A path holding "|" cannot travel in an install text ("<path>|<name>"): such a file
    // is passed over like any file that is no package.
    if (engine::GetExtension(path) != u".wfp" || path.contains(u'|'))
        return;
    const QString name = engine::GetBaseName(path);
    if (shell::RefuseBadName(name, this))
        return;
    const QString spec = path + u'|' + name;
    const QString folder = engine::WorkflowFolder(name);
    if (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink()) {
        SetupZip(spec);
        return;
    }
    shell::pendingflag = 1;
    shell::pendingzip = spec;
    Prompt().ShowPackagePrompt();
}

// Only a package whose every entry unpacked and matched its CRC-32 is reported
// "Successfully", listed and saved; any other is reported "Error" and leaves the library
// as it was, an existing workflow included (the package is unpacked beside it first).
void frmSet::SetupZip(const QString& spec, QWidget* owner) {
    QString zip, name;
    try {
        zip = engine::GetField(spec, QStringLiteral("|"), 0);
        name = engine::GetField(spec, QStringLiteral("|"), 1);
    } catch (const std::exception&) {
        return;
    }
    if (!owner)
        owner = this;
    if (shell::RefuseBadName(name, owner))
        return;
    if (!store::UnpackPackage(zip, engine::WorkflowFolder(name))) {
        ui::ShowMessage(owner, QStringLiteral("Error"));
        return;
    }
    ui::ShowMessage(owner, QStringLiteral("Successfully"));
    ListInstalled(name);
}

// An installed workflow is the top row of both lists. A name listed already moves there
// instead of being listed twice.
void frmSet::ListInstalled(const QString& name) {
    // In script mode the lists were never filled: read the library first, so that saving
    // the order keeps every workflow listed before.
    if (!libraryLoaded_)
        LoadLibraryList();
    for (ListBox* list : {List, List2}) {
        const int selected = list->ListIndex();
        const QString selectedRow = list->List(selected);
        QStringList rows = list->Rows();
        rows.removeAll(name);
        rows.prepend(name);
        list->SetRows(rows);
        if (selected >= 0)
            list->SetListIndex(static_cast<int>(rows.indexOf(selectedRow)));
    }
    ConfigSave();
}
