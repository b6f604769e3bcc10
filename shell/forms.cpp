#include "shell/forms.h"

#include <QApplication>

#include "shell/launcher_window.h"

frmSet* TheLauncher() {
    // The launcher is a top-level window, shown or hidden.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* launcher = qobject_cast<frmSet*>(widget))
            return launcher;
    }
    return nullptr;
}
