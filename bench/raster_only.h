#pragma once

#include <QApplication>

#include <cstring>

// A floor probe started with "--raster-only" draws its window the way the program does, without
// OpenGL; to be called before the application object exists.
inline void take_raster_only_option(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--raster-only") == 0)
        QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
}
