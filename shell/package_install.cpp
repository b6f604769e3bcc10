// Installing workflow packages dropped on the launcher's lists, and the package prompt's
// answers.

#include "shell/package_install.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "engine/filefunc.h"
#include "shell/launcher_window.h"
#include "shell/library_name.h"
#include "shell/list_box.h"
#include "shell/prompt_window.h"
#include "shell/store_link.h"
#include "store/package_unpack.h"
#include "store/store_window.h"
#include "ui/drop_filter.h"
#include "ui/message_box.h"

namespace {

// Drops on the lists' viewports, handed to the package install.
class PackageDropTarget : public QObject {
public:
    explicit PackageDropTarget(PackageInstall& install) : QObject(&install), install_(install) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        return ui::FilterDrop(
            event, [](const QMimeData* data) { return data && data->hasUrls(); },
            [this](const QMimeData* data) { install_.Drop(data); });
    }

private:
    PackageInstall& install_;
};

}  // namespace

PackageInstall::PackageInstall(LauncherWindow& launcher)
    : QObject(&launcher), launcher_(launcher) {}

void PackageInstall::AcceptDrops(ListBox* library, ListBox* matches) {
    auto* target = new PackageDropTarget(*this);
    for (ListBox* list : {library, matches}) {
        list->setAcceptDrops(true);
        list->viewport()->setAcceptDrops(true);
        list->viewport()->installEventFilter(target);
    }
}

void PackageInstall::Drop(const QMimeData* data) {
    if (!data || data->urls().isEmpty() || !data->urls().first().isLocalFile())
        return;
    const QString path = data->urls().first().toLocalFile();
    if (engine::GetExtension(path) != u".wfp")
        return;
    const QString name = engine::GetBaseName(path);
    // A workflow name never holds "|" (the editor and the prompt's rename refuse it): a
    // package named so is passed over like any file that is no package. Its folders may.
    if (name.contains(u'|'))
        return;
    if (shell::RefuseBadName(name, &launcher_))
        return;
    const QString folder = engine::WorkflowFolder(name);
    if (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink()) {
        Install(path, name);
        return;
    }
    pending_ = {Pending::Source::Drop, path, name};
    launcher_.Prompt().ShowPackagePrompt();
}

void PackageInstall::AskStorePackage() {
    pending_.source = Pending::Source::Store;
    launcher_.Prompt().ShowPackagePrompt();
}

void PackageInstall::Overwrite(QWidget* owner) {
    if (pending_.source == Pending::Source::Drop) {
        // The prompt stays in sight behind the "Successfully" message until it is closed.
        Install(pending_.path, pending_.name, owner);
    } else {
        SharedStoreWindow(launcher_).ReinstallPackage();
    }
}

void PackageInstall::InstallAs(const QString& name, QWidget* owner) {
    if (pending_.source == Pending::Source::Store) {
        SharedStoreWindow(launcher_).InstallPackageAs(name);
    } else {
        pending_.name = name;
        Install(pending_.path, name, owner);
    }
}

// Only a package whose every entry unpacked and matched its CRC-32 is reported
// "Successfully", listed and saved; any other is reported "Error" and leaves the library
// as it was, an existing workflow included (the package is unpacked beside it first).
void PackageInstall::Install(const QString& path, const QString& name, QWidget* owner) {
    if (!owner)
        owner = &launcher_;
    if (shell::RefuseBadName(name, owner))
        return;
    if (!store::UnpackPackage(path, engine::WorkflowFolder(name))) {
        ui::ShowMessage(owner, QStringLiteral("Error"));
        return;
    }
    ui::ShowMessage(owner, QStringLiteral("Successfully"));
    launcher_.ListInstalled(name);
}
