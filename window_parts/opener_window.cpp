#include "window_parts/opener_window.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef ORVANE_X11
#include <xcb/xcb.h>
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QX11Info>
#endif
#endif

#include <algorithm>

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

#ifdef ORVANE_X11
xcb_connection_t* x11_connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
#else
    return QX11Info::connection();
#endif
}
#endif

// Qt's X11 platform writes WM_TRANSIENT_FOR for dialog types only, and deletes it as it asks for
// the window to be mapped; a window manager reads the hint as that request reaches it. Qt's own
// connection holds the server from the show until it has written the hint, so that no window
// manager can read the window's properties in between.
void show_with_transient_for(QWidget& window, const QWidget& opener) {
#ifdef ORVANE_X11
    if (xcb_connection_t* connection = x11_connection()) {
        xcb_grab_server(connection);
        window.show();
        const auto parent = xcb_window_t(opener.winId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                            XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parent);
        xcb_ungrab_server(connection);
        xcb_flush(connection);
        return;
    }
#else
    Q_UNUSED(opener)
#endif
    window.show();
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

// A window without a parent centres itself on the screen and marks that place as the user's
// choice, which window managers keep. It is centred over its opener instead, frame and all, and
// kept within the available area of the opener's screen. Wayland places windows itself.
void centre_over(QWidget& window, const QWidget& opener) {
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    const QRect opener_frame = opener.frameGeometry();
    // The window's own frame is not known before it is shown; the opener's is the same kind.
    const QSize frame = window.size() + (opener_frame.size() - opener.size());
    QRect placed(QPoint(), frame);
    placed.moveCenter(opener_frame.center());
    const QScreen* screen = opener.screen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : placed;
    placed.moveLeft(
        std::max(room.left(), std::min(placed.left(), room.right() + 1 - frame.width())));
    placed.moveTop(
        std::max(room.top(), std::min(placed.top(), room.bottom() + 1 - frame.height())));
    window.move(placed.topLeft());
}

}  // namespace

void show_over_opener(QWidget& window) {
    QWidget* opener = opener_of(window);
    if (opener == nullptr) {
        window.show();
        return;
    }
    centre_over(window, *opener);
    if (places_by_transient_parent()) {
        // The transient parent has to be known before the window's surface is made.
        window.winId();
        window.windowHandle()->setTransientParent(opener->windowHandle());
    }
    show_with_transient_for(window, *opener);
    new BackOnTop(window, *opener);
}
