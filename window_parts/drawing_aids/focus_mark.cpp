#include "window_parts/drawing_aids/focus_mark.h"

#include "window_parts/drawing_aids/contrast.h"
#include "window_parts/drawing_aids/readable_highlight.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QRegion>

namespace {

constexpr int ring_width = 2;
// The gap keeps the ring apart from the field's own coloured border.
constexpr int ring_gap = 1;
constexpr int ring_reach = ring_width + ring_gap;
// The usual minimum for text, more than the 3 : 1 asked of a focus indicator.
constexpr double ring_contrast = 4.5;

}  // namespace

FocusMark::FocusMark(QWidget& window) : QWidget(&window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* focused) { follow(focused); });
}

void FocusMark::follow(QWidget* focused) {
    // An open drop-down list is a window of its own; meanwhile the mark stays on its field.
    if (focused != nullptr && focused->window()->windowType() == Qt::Popup)
        return;
    stop_watching();
    target_ = focused != nullptr && focused->window() == parentWidget() ? focused : nullptr;
    for (QWidget* widget = target_; widget != nullptr && widget != parentWidget();
         widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        watched_.emplace_back(widget);
    }
    place();
}

void FocusMark::stop_watching() {
    for (const QPointer<QWidget>& widget : watched_) {
        if (widget != nullptr)
            widget->removeEventFilter(this);
    }
    watched_.clear();
}

void FocusMark::place() {
    if (target_ == nullptr || !target_->isVisible()) {
        hide();
        return;
    }
    const QRect field(target_->mapTo(parentWidget(), QPoint(0, 0)), target_->size());
    const QRect reach = field.adjusted(-ring_reach, -ring_reach, ring_reach, ring_reach);
    // The ring lies over the window, so it is cut where a scrolling page hides its field.
    const QRegion ring =
        (QRegion(reach) - reach.adjusted(ring_width, ring_width, -ring_width, -ring_width)) &
        visible_part(reach);
    if (ring.isEmpty()) {
        hide();
        return;
    }
    setGeometry(reach);
    setMask(ring.translated(-reach.topLeft()));
    raise();
    show();
}

QRect FocusMark::visible_part(const QRect& reach) const {
    QRect visible = reach;
    for (QWidget* widget = target_->parentWidget(); widget != nullptr && widget != parentWidget();
         widget = widget->parentWidget()) {
        if (auto* scroller = qobject_cast<QAbstractScrollArea*>(widget)) {
            const QWidget* viewport = scroller->viewport();
            visible &= QRect(viewport->mapTo(parentWidget(), QPoint(0, 0)), viewport->size());
        }
    }
    return visible;
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide: place(); break;
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusMark::paintEvent(QPaintEvent*) {
    // The colour of the open lists' highlight, unless a dark window needs a lighter one. The ring
    // lies on the window or on a tab page, which styles draw in a shade of the button colour.
    QColor ring = readable_highlight(palette());
    for (const QPalette::ColorRole beneath : {QPalette::Window, QPalette::Button})
        ring = contrasting(ring, palette().color(beneath), ring_contrast);
    QPainter(this).fillRect(rect(), ring);
}
