#include "app/program_setup.h"

#include <QApplication>
#include <QIcon>

void prepare_toolkit() {
    // No window of the program draws with OpenGL. Without this, the toolkit loads and starts the
    // system's OpenGL driver for the first window, which costs more start-up time and memory than
    // building and drawing the whole form.
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    // The forms give their sizes in device-independent pixels. The fonts grow with a scaled
    // screen, so every other size has to grow with them, by the screen's own factor: at 125 %
    // a rounded factor would be 1 and cut off the tab bar, or 2 and not fit the screen.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 always scales and always draws pixmaps for the screen.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

// A linker takes a compiled resource out of a static library only when something names it; this
// names it, whichever library holds it. Outside any namespace, as the resource's own symbol is.
static void load_embedded_icons() {
    Q_INIT_RESOURCE(desktop);
}

void present_as_desktop_program() {
    load_embedded_icons();
    QIcon icon;
    // Every file is decoded here, at start-up, so the window carries only the small sizes.
    for (const int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("orvane-experimentalist"));
}
