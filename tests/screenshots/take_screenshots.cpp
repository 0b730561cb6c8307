// Fills the real windows with a sample scientist and saves pictures of them for the README, as
// the X server shows them. Run under Xvfb (scripts/screenshots.sh sets it up); the title bars
// belong to the desktop's window manager and are left out.
#include "app/main_window.h"
#include "app/program_setup.h"
#include "tests/window_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

#include <cstdio>

namespace {

// Long enough for a new window's first frame to be drawn.
constexpr int settle_ms = 500;

bool save_picture(QWidget& window, const QString& path) {
    // The focused field's blinking cursor would make every retake differ.
    if (QWidget* focused = window.focusWidget())
        focused->clearFocus();
    QTest::qWait(settle_ms);
    const QPixmap picture = window.screen()->grabWindow(window.winId());
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    prepare_toolkit();
    QApplication application(argc, argv);
    present_as_desktop_program();
    const QDir output(QString::fromLocal8Bit(argv[1]));

    XMLTemplateExperimentalist window;
    show_main_window(window);
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    type_form(window, {{"first_name", QString::fromUtf8("Élodie")},
                       {"family_name", QStringLiteral("Durand")},
                       {"email", QStringLiteral("elodie.durand@example.org")},
                       {"phone", QStringLiteral("+33 1 23 45 67 89")},
                       {"comments_contact",
                        QStringLiteral("Seismology and volcano monitoring.\nField work on "
                                       "active volcanoes.")}});
    bool saved = save_picture(window, output.filePath(QStringLiteral("main-window.png")));

    child<QTabWidget>(window, QStringLiteral("tabWidget"))->setCurrentIndex(3);
    const bool opened = work_editor(window, QStringLiteral("c_lab_btn_1"), [&](QDialog& editor) {
        fill_editor(EditorWidgets::of(editor),
                    {QStringLiteral("IPGP"), 1, QDate(2015, 9, 1), QDate(),
                     QStringLiteral("Team of seismic sources, building 4.")});
        saved =
            save_picture(editor, output.filePath(QStringLiteral("laboratory-editor.png"))) && saved;
    });
    return opened && saved ? 0 : 1;
}
