#include "shell/package_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "engine/filefunc.h"
#include "library/library.h"
#include "library/package_installer.h"
#include "shell/library_name.h"
#include "shell/list_box.h"
#include "ui/drop_filter.h"
#include "ui/message_box.h"

namespace shell {

namespace {

// Drops on the lists' viewports, handed to the package drop.
class PackageDropTarget : public QObject {
public:
    explicit PackageDropTarget(PackageDrop& drop) : QObject(&drop), drop_(drop) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        return ui::FilterDrop(
            event, [](const QMimeData* data) { return data && data->hasUrls(); },
            [this](const QMimeData* data) { drop_.Drop(data); });
    }

private:
    PackageDrop& drop_;
};

}  // namespace

PackageDrop::PackageDrop(QWidget& launcher, library::PackageInstaller& installer,
                         std::function<QWidget*()> prompt)
    : QObject(&launcher), launcher_(launcher), installer_(installer), prompt_(std::move(prompt)) {}

void PackageDrop::AcceptDrops(ListBox* library, ListBox* matches) {
    auto* target = new PackageDropTarget(*this);
    for (ListBox* list : {library, matches}) {
        list->setAcceptDrops(true);
        list->viewport()->setAcceptDrops(true);
        list->viewport()->installEventFilter(target);
    }
}

void PackageDrop::Drop(const QMimeData* data) {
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
    // A dropped package is unpacked over an existing workflow, whose other files stay.
    const auto install = [this, path](const QString& as, library::PackageInstaller::Answer answer) {
        // After the prompt's answer the prompt stays in sight behind the message until it is
        // closed.
        QWidget* owner =
            answer == library::PackageInstaller::Answer::NotAsked ? &launcher_ : prompt_();
        if (shell::RefuseBadName(as, owner))
            return;
        installer_.Install(path, as, library::ExistingFolder::Merge, [owner](bool installed) {
            ui::ShowMessage(owner,
                            installed ? QStringLiteral("Successfully") : QStringLiteral("Error"));
        });
    };
    installer_.Offer({name, path, install}, library::WorkflowExists(name));
}

}  // namespace shell
