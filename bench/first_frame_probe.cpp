// Linked into a start-up probe beside its main(): once the first top-level window has painted and
// its frame has gone to the screen, the probe prints "frame" on stdout; a moment later it prints
// "peak-kib N" (the process's peak resident memory) and ends the program.
#include "bench/peak_memory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// How long the program idles on screen before its peak memory is read.
constexpr int settle_ms = 300;

class FirstFrameProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            // Runs once this paint, and the flush of the window's backing store that follows it
            // in the same repaint, have returned to the event loop.
            QTimer::singleShot(0, [] {
                std::printf("frame\n");
                std::fflush(stdout);
            });
            QTimer::singleShot(settle_ms, [] {
                std::printf("peak-kib %lld\n", static_cast<long long>(peak_resident_kib()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

void install_probe() {
    QCoreApplication::instance()->installEventFilter(
        new FirstFrameProbe(QCoreApplication::instance()));
}

}  // namespace

// Runs inside the application object's constructor, so the program's own main() stays untouched.
Q_COREAPP_STARTUP_FUNCTION(install_probe)
