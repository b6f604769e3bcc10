#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QMimeData;
class QWidget;

namespace library {
class PackageInstaller;
}

namespace shell {

class ListBox;

// Packages dropped on the launcher's lists: a ".wfp" file is installed as the workflow of
// its base name by the library's package installer, which asks first when that workflow
// exists. It reports each install in a message owned by the launcher, or by the prompt
// window when the install follows the prompt's answer.
class PackageDrop : public QObject {
    Q_OBJECT

public:
    // `launcher` owns the messages of a direct install; `prompt` gives the window that
    // asked (made on first use).
    PackageDrop(QWidget& launcher, library::PackageInstaller& installer,
                std::function<QWidget*()> prompt);

    // Both lists take dropped files on their viewports (where a list's drops arrive).
    void AcceptDrops(ListBox* library, ListBox* matches);
    // Files dropped on a list: the first, when it is a package, is installed or asked for.
    void Drop(const QMimeData* data);

private:
    QWidget& launcher_;
    library::PackageInstaller& installer_;
    std::function<QWidget*()> prompt_;
};

}  // namespace shell
