// The whole program, as its main() runs it, with a user who opens an editor, closes it and then
// closes the main window: the process must end by itself, and on Wayland without the toolkit's
// teardown, which says so here where it runs. tests/program_ends.sh runs it many times over as a
// Wayland client.
#include "app/program.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

QMainWindow* main_window() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<QMainWindow*>(window); main != nullptr && main->isVisible())
            return main;
    }
    return nullptr;
}

// The editor runs its own loop inside the button's handler, so it is closed from a timer armed
// before the click; the main window closes once the handler has returned.
void open_and_close_an_editor_then_the_window() {
    QMainWindow* window = main_window();
    if (window == nullptr) {
        QTimer::singleShot(50, open_and_close_an_editor_then_the_window);
        return;
    }
    auto* timer = new QTimer(window);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            editor->reject();
            timer->deleteLater();
        }
    });
    timer->start(50);
    window->findChild<QPushButton*>(QStringLiteral("c_lab_btn_1"))->click();
    QTimer::singleShot(100, window, &QWidget::close);
}

void say_the_teardown_ran() {
    std::fputs("the application object was taken down\n", stderr);
}

void act_once_started() {
    qAddPostRoutine(say_the_teardown_ran);
    QTimer::singleShot(200, open_and_close_an_editor_then_the_window);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(act_once_started)

int main() {
    return run_program();
}
