/*
 * Turns the library's name checks into refusals shown to the user: each Refuse function gives true
 * when the name must not be used, showing the one shared bad-name message.
 */
#include "shell/library_name.h"

#include "library/workflow_name.h"
#include "ui/message_box.h"

namespace shell {

QString BadNameMessage() {
    return QStringLiteral("Can not exist *[\\/:*?\"<|>]*");
}

bool RefuseBadName(const QString& name, QWidget* owner) {
    if (library::IsLibraryName(name))
        return false;
    ui::ShowMessage(owner, BadNameMessage());
    return true;
}

bool RefuseFolderCharacters(const QString& name, QWidget* owner) {
    // The empty name is refused without any message.
    if (name.isEmpty())
        return true;
    if (!library::HoldsRefusedCharacter(name))
        return false;
    ui::ShowMessage(owner, BadNameMessage());
    return true;
}

}  // namespace shell
