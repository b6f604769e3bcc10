#pragma once

#include <QPixmap>
#include <QString>

namespace store {

// What the store window needs of the launcher around it; the shell supplies it.
class StoreLinks {
public:
    virtual ~StoreLinks() = default;

    // The picture of the hotkey dialog's close icon (the dialog is made hidden when needed).
    virtual QPixmap ClosePicture() = 0;
    // Switches the launcher's clipboard page channel off.
    virtual void StopPageChannel() = 0;
    // Makes the prompt window topmost (made hidden when it does not exist), so that a
    // prompt stays in front of the store window.
    virtual void KeepPromptOnTop() = 0;
    // The library's one check of workflow names.
    virtual bool IsLibraryName(const QString& name) = 0;
    // A package was installed as workflow `name`: it goes to the top of the launcher's
    // lists and the library order is saved.
    virtual void ListInstalled(const QString& name) = 0;
    // The store package asked for is in the library already: the prompt window asks
    // whether to overwrite it or to install it under another name (it hands the answer
    // back to ReinstallPackage or InstallPackageAs).
    virtual void AskPackageExists() = 0;
};

}  // namespace store
