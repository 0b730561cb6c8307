// Fills the real windows with a sample scientist and saves pictures of them for the README, as
// the X server shows them; as a Wayland client, one picture of the main window with an editor
// open, as the compositor shows them. Run under Xvfb (scripts/screenshots.sh sets it up); the title
// bars belong to the desktop's window manager and are left out.
#include "app/main_window.h"
#include "tests/screenshots/sample_window.h"
#include "tests/window_test_support.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>

#include <cstdio>

namespace {

// Long enough for a new window's first frame to be drawn.
constexpr int settle_ms = 500;

// What the screen shows over the window, an open drop-down list included.
bool save_screen_area(const QWidget& window, const QString& path) {
    QTest::qWait(settle_ms);
    const QRect area = window.geometry();
    const QPixmap picture =
        window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Without a window manager nothing activates a window, and an inactive window draws no focus.
bool activate(QWidget& window) {
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Without the focus anywhere. A window gives its first field the focus once it is active, so
// that has to have happened before the focus is taken away.
bool save_picture(QWidget& window, const QString& path) {
    if (!activate(window))
        return false;
    // The window system's own word of the activation may come later and focus a field again.
    QTest::qWait(settle_ms);
    if (QWidget* focused = window.focusWidget())
        focused->clearFocus();
    return save_screen_area(window, path);
}

// With the focus kept in the field, so that its mark shows.
bool save_focused_picture(QWidget& window, QWidget& field, const QString& path) {
    if (!activate(window))
        return false;
    field.setFocus();
    return save_screen_area(window, path);
}

bool save_open_list_picture(QWidget& window, QComboBox& list, const QString& path) {
    if (!activate(window))
        return false;
    list.setFocus();
    list.showPopup();
    // The entry below the chosen one, under the keyboard.
    QTest::keyClick(list.view(), Qt::Key_Down);
    const bool saved = save_screen_area(window, path);
    list.hidePopup();
    return saved;
}

// A Wayland client cannot read the screen; the compositor takes the picture, frames and panel
// included, with its screenshooter (weston started with --debug allows it).
bool save_compositor_picture(const QString& path) {
    QTest::qWait(settle_ms);
    const QDir folder = QFileInfo(path).dir();
    const QStringList before = folder.entryList({QStringLiteral("wayland-screenshot-*.png")});
    QProcess shooter;
    shooter.setWorkingDirectory(folder.path());
    shooter.start(QStringLiteral("weston-screenshooter"), QStringList());
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0) {
        std::fprintf(stderr, "weston-screenshooter failed: %s\n",
                     shooter.readAllStandardError().constData());
        return false;
    }
    for (const QString& taken : folder.entryList({QStringLiteral("wayland-screenshot-*.png")})) {
        if (!before.contains(taken)) {
            QFile::remove(path);
            if (QFile::rename(folder.filePath(taken), path)) {
                std::printf("%s\n", qPrintable(path));
                return true;
            }
        }
    }
    std::fprintf(stderr, "weston-screenshooter left no picture in %s\n", qPrintable(folder.path()));
    return false;
}

int take_wayland_picture(XMLTemplateExperimentalist& window, const QDir& output) {
    child<QTabWidget>(window, QStringLiteral("tabWidget"))->setCurrentIndex(3);
    bool saved = false;
    const bool opened = work_editor(window, QStringLiteral("c_lab_btn_1"), [&](QDialog& editor) {
        fill_editor(EditorWidgets::of(editor), sample_laboratory);
        saved = save_compositor_picture(output.filePath(QStringLiteral("wayland.png")));
    });
    return opened && saved ? 0 : 1;
}

int take_pictures(XMLTemplateExperimentalist& window, const QDir& output) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return take_wayland_picture(window, output);
    bool saved = save_picture(window, output.filePath(QStringLiteral("main-window.png")));
    saved = save_focused_picture(window, *widget_named(window, QStringLiteral("family_name")),
                                 output.filePath(QStringLiteral("main-window-focus.png"))) &&
            saved;
    saved = save_open_list_picture(window, *child<QComboBox>(window, QStringLiteral("state")),
                                   output.filePath(QStringLiteral("main-window-state-list.png"))) &&
            saved;

    child<QTabWidget>(window, QStringLiteral("tabWidget"))->setCurrentIndex(3);
    const bool opened = work_editor(window, QStringLiteral("c_lab_btn_1"), [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        fill_editor(widgets, sample_laboratory);
        saved =
            save_picture(editor, output.filePath(QStringLiteral("laboratory-editor.png"))) && saved;
        saved = save_focused_picture(
                    editor, *widgets.begin_date,
                    output.filePath(QStringLiteral("laboratory-editor-date-focus.png"))) &&
                saved;
    });
    return opened && saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    return run_on_sample_window(argc, argv, take_pictures);
}
