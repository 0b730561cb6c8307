#include "window_parts/drawing_aids/palette_follower.h"

#include <QEvent>
#include <QWidget>

namespace {

class PaletteFollower : public QObject {
public:
    PaletteFollower(QWidget& widget, std::function<void()> refresh)
        : QObject(&widget), refresh_(std::move(refresh)) {
        widget.installEventFilter(this);
        // A change of the system's palette is announced to windows only. A widget whose own
        // roles cover every colour that changed, such as a list that sets its highlight, gets
        // no change of its own, so its window's announcement is followed too.
        if (widget.window() != &widget)
            widget.window()->installEventFilter(this);
        run();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange ||
            event->type() == QEvent::ApplicationPaletteChange)
            run();
        return QObject::eventFilter(watched, event);
    }

private:
    void run() {
        // The refresh sets a palette, which announces itself with another change.
        if (running_)
            return;
        running_ = true;
        refresh_();
        running_ = false;
    }

    const std::function<void()> refresh_;
    bool running_ = false;
};

}  // namespace

void follow_palette(QWidget& widget, std::function<void()> refresh) {
    new PaletteFollower(widget, std::move(refresh));
}
