#pragma once

#include <QObject>
#include <QString>

class LauncherWindow;
class ListBox;
class QMimeData;
class QWidget;

// Installing workflow packages: a ".wfp" file dropped on either of the launcher's lists is
// installed as the workflow of its base name, or the prompt window asks when that workflow
// exists; and the prompt's answers for the package that waits (dropped or from the store).
class PackageInstall : public QObject {
    Q_OBJECT

public:
    // The package that waits for the user's answer in the package prompt. Both keep their
    // values after the prompt closes.
    struct Pending {
        enum class Source { Store, Drop };
        // A dropped package (path and name below), or a store package (the store window
        // holds its name).
        Source source = Source::Store;
        QString path;
        QString name;
    };

    explicit PackageInstall(LauncherWindow& launcher);

    // Both lists take dropped files on their viewports (where a list's drops arrive).
    void AcceptDrops(ListBox* library, ListBox* matches);
    // Files dropped on a list: the first, when it is a package, is installed or asked for.
    void Drop(const QMimeData* data);
    // Unpacks the package `path` into config/apps/<name>, reports it (in a message owned by
    // the window of `owner`, the launcher when null), lists the name and saves the library
    // order.
    void Install(const QString& path, const QString& name, QWidget* owner = nullptr);

    // A store package's workflow exists: the prompt asks about it.
    void AskStorePackage();
    const Pending& Waiting() const { return pending_; }

    // The prompt's answers, with `owner` the prompt. Overwrite: installs over the existing
    // workflow (a dropped package) or downloads the store package again under its own
    // name. Rename: installs the package under `name`, free and fit for a folder.
    void Overwrite(QWidget* owner);
    void InstallAs(const QString& name, QWidget* owner);

private:
    LauncherWindow& launcher_;
    Pending pending_;
};
