// The windows as the program sets the toolkit up, on a screen of the dots per inch given as the
// first argument (ctest runs it at 96, 120, 144 and 192): everything scales by the screen's own
// factor, unrounded, and nothing is cut off.
#include "app/program_setup.h"
#include "window_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

class ScaledWindowTest : public QObject {
    Q_OBJECT
public:
    explicit ScaledWindowTest(int dpi) : dpi_(dpi) {}

private slots:
    void init();
    void cleanup();
    void scales_by_the_screens_own_factor();
    void keeps_its_size_in_device_independent_pixels();
    void main_window_has_nothing_cut_off();
    void editors_have_nothing_cut_off_data();
    void editors_have_nothing_cut_off();
    void pixmaps_are_drawn_for_the_screen();

private:
    const int dpi_;
    WindowSession session_;
};

void ScaledWindowTest::init() {
    QVERIFY(session_.open());
}

void ScaledWindowTest::cleanup() {
    session_.close();
}

// 125 % is 1.25: rounded, it would be 1 and cut off the tab bar, or 2.
void ScaledWindowTest::scales_by_the_screens_own_factor() {
    QCOMPARE(session_.window->devicePixelRatioF(), dpi_ / 96.0);
}

void ScaledWindowTest::keeps_its_size_in_device_independent_pixels() {
    QCOMPARE(session_.window->size(), QSize(510, 709));
}

void ScaledWindowTest::main_window_has_nothing_cut_off() {
    type_sample_scientist(*session_.window);
    const QStringList cut = cut_widgets_on_every_tab(*session_.window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void ScaledWindowTest::editors_have_nothing_cut_off_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("button");
    add_row("current laboratory", 3, QStringLiteral("c_lab_btn_1"));
    add_row("previous laboratory", 4, QStringLiteral("p_lab_btn_1"));
}

void ScaledWindowTest::editors_have_nothing_cut_off() {
    QFETCH(int, tab);
    QFETCH(QString, button);
    child<QTabWidget>(*session_.window, "tabWidget")->setCurrentIndex(tab);
    QStringList cut;
    QVERIFY(work_editor(*session_.window, button, [&cut](QDialog& editor) {
        fill_editor(EditorWidgets::of(editor), sample_laboratory);
        QApplication::processEvents();
        cut = cut_widgets(editor);
    }));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// Drawn at 1x and scaled up, a pixmap looks blurred. The program's own icon comes in four sizes;
// the style's message box icons come in one on Linux, so only under Windows would they show it.
void ScaledWindowTest::pixmaps_are_drawn_for_the_screen() {
    present_as_desktop_program();
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    const QPixmap drawn =
        QApplication::windowIcon().pixmap(session_.window->windowHandle(), QSize(32, 32));
#else
    const QPixmap drawn = QApplication::windowIcon().pixmap(
        QSize(32, 32), session_.window->windowHandle()->devicePixelRatio());
#endif
    QCOMPARE(drawn.devicePixelRatioF(), dpi_ / 96.0);
}

int main(int argc, char** argv) {
    const int dpi = argc > 1 ? std::atoi(argv[1]) : 0;
    if (dpi <= 0) {
        std::fprintf(stderr, "usage: %s DOTS_PER_INCH [Qt Test options]\n", argv[0]);
        return 2;
    }
    // The screen's dots per inch, as Qt takes them from the platform. Set in the process itself:
    // Wine hands no QT_* variable to a Windows program.
    qputenv("QT_FONT_DPI", QByteArray::number(dpi));
    // Qt and Qt Test see the program's name and the options after the dots per inch.
    argv[1] = argv[0];
    int qt_argc = argc - 1;
    char** qt_argv = argv + 1;
    prepare_toolkit();
    QApplication application(qt_argc, qt_argv);
    ScaledWindowTest test(dpi);
    return QTest::qExec(&test, qt_argc, qt_argv);
}

#include "scaled_window_test.moc"
