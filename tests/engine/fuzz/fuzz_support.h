#pragma once

#include <QCoreApplication>
#include <cstdlib>

// What the engine's fuzz targets share: an application object (the picture decoders and the
// text codecs look for their plug-ins through it) and a check that ends the run on failure.
namespace enginefuzz {

inline void MakeApplication() {
    static int argc = 1;
    static char name[] = "engine_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
}

inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace enginefuzz
