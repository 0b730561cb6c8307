#include "app/screen_fit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// One side of the window: where it starts and how far it reaches.
struct Span {
    int start;
    int extent;
};

Span fitted_span(Span window, int frame_before, int frame_after, int minimum, Span area) {
    const int room = area.extent - frame_before - frame_after;
    if (window.extent > room)
        window.extent = std::max(room, minimum);
    const int last_start = area.start + area.extent - frame_after - window.extent;
    window.start = std::max(std::min(window.start, last_start), area.start + frame_before);
    return window;
}

bool fits(const QSize& size, const QMargins& frame, const QRect& available) {
    return size.width() + frame.left() + frame.right() <= available.width() &&
           size.height() + frame.top() + frame.bottom() <= available.height();
}

// The widgets that Tab stops at, in order.
QList<QWidget*> tab_stops(QWidget& window) {
    QList<QWidget*> stops;
    for (QWidget* widget = window.nextInFocusChain(); widget != &window;
         widget = widget->nextInFocusChain()) {
        if (widget->focusPolicy() & Qt::TabFocus)
            stops << widget;
    }
    return stops;
}

// Moving a page into a scroll area moves its fields in the focus chain too; Tab has to go on
// visiting them in the form's order.
void restore_tab_order(const QList<QWidget*>& stops) {
    for (int i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

// A field that gets the keyboard focus, by Tab or because a check points at it, is scrolled
// into view.
void scroll_to_focus(QScrollArea& scroller) {
    QObject::connect(qApp, &QApplication::focusChanged, &scroller,
                     [&scroller](QWidget*, QWidget* now) {
                         if (now != nullptr && scroller.widget() != nullptr &&
                             scroller.widget()->isAncestorOf(now))
                             scroller.ensureWidgetVisible(now);
                     });
}

void let_pages_scroll(QTabWidget& tabs) {
    const int shown = tabs.currentIndex();
    for (int i = 0; i < tabs.count(); ++i) {
        QWidget* page = tabs.widget(i);
        const QString text = tabs.tabText(i);
        tabs.removeTab(i);
        auto* scroller = new QScrollArea;
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setFocusPolicy(Qt::NoFocus);
        scroller->setWidget(page);
        // The tab widget's pane shows through, as behind the page alone; setWidget fills it.
        scroller->viewport()->setAutoFillBackground(false);
        page->setAutoFillBackground(false);
        scroll_to_focus(*scroller);
        tabs.insertTab(i, scroller, text);
    }
    tabs.setCurrentIndex(shown);
    // The layouts above learn the new minimum now, not once the window is shown.
    for (QWidget* widget = &tabs; widget != nullptr; widget = widget->parentWidget()) {
        widget->updateGeometry();
        if (widget->layout() != nullptr)
            widget->layout()->activate();
    }
}

// The offscreen and minimal platforms draw into memory; their screen is made up (offscreen's is
// 800 x 600 whatever the machine has), so there is nothing to fit into.
bool has_real_screen() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void let_every_page_scroll(QWidget& window) {
    if (window.findChild<QScrollArea*>() != nullptr)
        return;
    const QList<QWidget*> stops = tab_stops(window);
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
        let_pages_scroll(*tabs);
    restore_tab_order(stops);
}

// Wayland tells a window neither where the panels are (the available area is the whole output)
// nor, before it is first shown, its frame. A window that does not fit is shown maximised, which
// the compositor fits between its panels, with pages that scroll into whatever room it gives.
bool platform_hides_the_room() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void maximise_unless_it_fits(QWidget& window, const QMargins& frame) {
    if (fits(window.size(), frame, window.windowHandle()->screen()->geometry()))
        return;
    let_every_page_scroll(window);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

}  // namespace

std::optional<QRect> fitted_geometry(const QRect& geometry, const QMargins& frame,
                                     const QSize& minimum, const QRect& available) {
    // Before the window is shown its position is a placeholder, so only its size decides: a
    // window that is moved counts as placed by the program, and the window manager no longer
    // chooses where it opens.
    if (fits(geometry.size(), frame, available))
        return std::nullopt;
    const Span across = fitted_span({geometry.x(), geometry.width()}, frame.left(), frame.right(),
                                    minimum.width(), {available.x(), available.width()});
    const Span down = fitted_span({geometry.y(), geometry.height()}, frame.top(), frame.bottom(),
                                  minimum.height(), {available.y(), available.height()});
    return QRect(across.start, down.start, across.extent, down.extent);
}

void fit_into_area(QWidget& window, const QRect& available, const QMargins& frame) {
    if (!fits(window.minimumSizeHint(), frame, available))
        let_every_page_scroll(window);
    if (const std::optional<QRect> fitted =
            fitted_geometry(window.geometry(), frame, window.minimumSizeHint(), available))
        window.setGeometry(*fitted);
}

void fit_into_screen(QWidget& window) {
    if (!has_real_screen())
        return;
    // The native window knows its frame, and where the window system means to put it.
    window.winId();
    const QWindow& handle = *window.windowHandle();
    if (platform_hides_the_room())
        maximise_unless_it_fits(window, handle.frameMargins());
    else
        fit_into_area(window, handle.screen()->availableGeometry(), handle.frameMargins());
}

void fit_once_framed(QWidget& window) {
    if (platform_hides_the_room())
        maximise_unless_it_fits(window, window.windowHandle()->frameMargins());
}
