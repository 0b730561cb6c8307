// Opens the real windows on the screen the platform gives, as the program does, fills them with
// the sample scientist, photographs them and says whether they fit: the scale factor, each
// window's size in device pixels, whether the main window had to be fitted into the screen,
// whether the Generate button is on the screen, and every widget that is cut off. Exits with 1
// when anything is cut off or off the screen. scripts/scaled_screens.sh and scripts/windows.sh
// run it on scaled screens.
#include "app/main_window.h"
#include "tests/screenshots/sample_window.h"
#include "tests/window_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <cmath>
#include <cstdio>

namespace {

constexpr QSize specified_size(510, 709);

QString device_size(const QWidget& window) {
    const qreal factor = window.devicePixelRatioF();
    return QStringLiteral("%1 x %2")
        .arg(std::lround(window.width() * factor))
        .arg(std::lround(window.height() * factor));
}

bool report_cuts(const char* window, const QStringList& cut) {
    for (const QString& report : cut)
        std::printf("  cut in the %s: %s\n", window, qPrintable(report));
    return cut.isEmpty();
}

bool save(QWidget& window, const QDir& output, const QString& name) {
    const QString path = output.filePath(name);
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool check_editor(const QWidget& window, const QString& button, const char* name,
                  const QDir& output, const QString& picture) {
    bool whole = false;
    const bool opened = work_editor(window, button, [&](QDialog& editor) {
        fill_editor(EditorWidgets::of(editor), sample_laboratory);
        QTest::qWait(200);
        std::printf("%s: %s device pixels\n", name, qPrintable(device_size(editor)));
        whole = report_cuts(name, cut_widgets(editor)) && save(editor, output, picture);
    });
    return opened && whole;
}

// Tabbed into from the first field, as the user reaches it; on a small or scaled screen the
// field stands partly out of its scrolling page.
bool save_comments_focused(XMLTemplateExperimentalist& window, const QDir& output) {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    QWidget* field = widget_named(window, QStringLiteral("first_name"));
    field->setFocus();
    const QWidget* comments = widget_named(window, QStringLiteral("comments_contact"));
    for (int tab = 0; tab < 10 && QApplication::focusWidget() != comments; ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::qWait(200);
    const bool saved = save(window, output, QStringLiteral("main-window-comments-focus.png"));
    QApplication::focusWidget()->clearFocus();
    return saved;
}

int check_windows(XMLTemplateExperimentalist& window, const QDir& output) {
    QTest::qWait(200);

    const QScreen& screen = *window.screen();
    const qreal factor = window.devicePixelRatioF();
    const QRect available = screen.availableGeometry();
    std::printf("scale factor %g; screen %d x %d device pixels, available %d x %d\n", factor,
                std::lround(screen.geometry().width() * factor),
                std::lround(screen.geometry().height() * factor),
                std::lround(available.width() * factor), std::lround(available.height() * factor));
    const bool fitted = window.size() != specified_size;
    const auto* generate = child<QPushButton>(window, QStringLiteral("buttonBox"));
    const QRect generate_on_screen(generate->mapToGlobal(QPoint(0, 0)), generate->size());
    const bool generate_shown = available.contains(generate_on_screen);
    std::printf("main window: %s device pixels (%d x %d), %s; Generate button %s the screen\n",
                qPrintable(device_size(window)), window.width(), window.height(),
                fitted ? "fitted into the screen" : "as specified",
                generate_shown ? "inside" : "outside");
    bool whole = report_cuts("main window", cut_widgets_on_every_tab(window)) &&
                 save(window, output, QStringLiteral("main-window.png"));

    whole = save_comments_focused(window, output) && whole;

    child<QTabWidget>(window, QStringLiteral("tabWidget"))->setCurrentIndex(3);
    whole = check_editor(window, QStringLiteral("c_lab_btn_1"), "current-laboratory editor", output,
                         QStringLiteral("current-lab-editor.png")) &&
            whole;
    child<QTabWidget>(window, QStringLiteral("tabWidget"))->setCurrentIndex(4);
    whole = check_editor(window, QStringLiteral("p_lab_btn_1"), "previous-laboratory editor",
                         output, QStringLiteral("previous-lab-editor.png")) &&
            whole;
    return whole && generate_shown ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    return run_on_sample_window(argc, argv, check_windows);
}
