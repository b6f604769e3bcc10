// setup: the installer, run from the program folder.

#include <QApplication>

#include "setup/setup_window.h"
#include "ui/window_activation.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SetupWindow window;
    window.show();
    // Started beside another window, setup takes the keyboard, as a desktop program's
    // first window does.
    ui::ActivateWhenShown(&window, nullptr);
    return app.exec();
}
