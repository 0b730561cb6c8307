#include "window_parts/opener_window.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef ORVANE_X11
#include <xcb/xcb.h>
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QX11Info>
#endif
#endif

namespace {

QWidget* opener_of(const QWidget& window) {
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != &window)
        return active;
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
        if (candidate != &window && candidate->isVisible() && candidate->windowType() == Qt::Window)
            return candidate;
    }
    return nullptr;
}

// Qt's X11 platform writes WM_TRANSIENT_FOR for dialog types only, and clears it on every show.
// Written on Qt's own connection right after the show, it reaches the server in the same flush
// as the request to map the window, before the window manager asks for it.
void write_transient_for(const QWidget& window, const QWidget& opener) {
#ifdef ORVANE_X11
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
#else
    xcb_connection_t* connection = QX11Info::connection();
#endif
    if (connection == nullptr)
        return;
    const auto parent = xcb_window_t(opener.winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parent);
    xcb_flush(connection);
#else
    Q_UNUSED(window)
    Q_UNUSED(opener)
#endif
}

// Some compositors let a click on the blocked window's title bar put it over the modal window,
// which then takes no input from under it.
class BackOnTop : public QObject {
public:
    BackOnTop(QWidget& window, QWidget& opener) : QObject(&window), window_(&window) {
        opener.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && window_ != nullptr && window_->isVisible()) {
            QTimer::singleShot(0, window_, [window = window_] {
                // Activated meanwhile, it keeps its focus where the user put it.
                if (window->isActiveWindow())
                    return;
                window->raise();
                window->activateWindow();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> window_;
};

// The desktops that place and stack windows by their transient parent. On Windows an owned
// window would change how it shows in the taskbar, and the platforms that draw into memory
// place nothing.
bool places_by_transient_parent() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

}  // namespace

void show_over_opener(QWidget& window) {
    QWidget* opener = opener_of(window);
    if (opener == nullptr) {
        window.show();
        return;
    }
    if (places_by_transient_parent()) {
        // The transient parent has to be known before the window's surface is made.
        window.winId();
        window.windowHandle()->setTransientParent(opener->windowHandle());
    }
    window.show();
    write_transient_for(window, *opener);
    new BackOnTop(window, *opener);
}
