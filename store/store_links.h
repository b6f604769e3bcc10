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
};

}  // namespace store
