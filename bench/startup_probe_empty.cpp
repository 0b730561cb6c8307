// The floor of any Qt Widgets program: an empty main window of the program's size.
#include "bench/raster_only.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    take_raster_only_option(argc, argv);
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(510, 709);
    window.show();
    return application.exec();
}
