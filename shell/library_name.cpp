#include "shell/library_name.h"

#include "ui/message_box.h"

bool IsLibraryName(const QString& name) {
    // A leading "." also covers "." and "..".
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

namespace shell {

QString BadNameMessage() {
    return QStringLiteral("Can not exist *[\\/:*?\"<|>]*");
}

bool RefuseBadName(const QString& name, QWidget* owner) {
    if (IsLibraryName(name))
        return false;
    ui::ShowMessage(owner, BadNameMessage());
    return true;
}

}  // namespace shell
