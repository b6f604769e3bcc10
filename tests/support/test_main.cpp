// The main of every test program: a Qt application exists for the whole run (a GUI one
// when an X display is there, as under `make test`), then GoogleTest runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <memory>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests must not need a display.
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]).startsWith("--gtest_list_tests"))
            listing = true;
    }
    std::unique_ptr<QCoreApplication> app;
    if (!listing && qEnvironmentVariableIsSet("DISPLAY")) {
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return RUN_ALL_TESTS();
}
