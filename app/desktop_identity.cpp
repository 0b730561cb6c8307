#include "app/desktop_identity.h"

#include <QGuiApplication>
#include <QIcon>

void present_as_desktop_program() {
    QIcon icon;
    // Giving each size up front lets the toolkit decode only the one a title bar asks for.
    for (const int size : {16, 32, 48, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("orvane-experimentalist"));
}
