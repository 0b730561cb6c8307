// The floor of any window that shows text: the empty main window with one label in it.
#include "bench/raster_only.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    take_raster_only_option(argc, argv);
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Family name:")));
    window.resize(510, 709);
    window.show();
    return application.exec();
}
