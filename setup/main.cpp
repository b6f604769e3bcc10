// setup: the installer, run from the program folder.

#include <QApplication>

#include "setup/setup_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SetupWindow window;
    window.show();
    return app.exec();
}
