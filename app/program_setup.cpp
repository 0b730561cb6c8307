#include "app/program_setup.h"

#include <QApplication>
#include <QIcon>

void prepare_toolkit() {
    // No window of the program draws with OpenGL. Without this, the toolkit loads and starts the
    // system's OpenGL driver for the first window, which costs more start-up time and memory than
    // building and drawing the whole form.
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
}

void present_as_desktop_program() {
    QIcon icon;
    // Every file is decoded here, at start-up, so the window carries only the small sizes.
    for (const int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("orvane-experimentalist"));
}
