// The windows as the program sets the toolkit up, on a screen of the dots per inch that
// QT_FONT_DPI gives (ctest runs it at 96, 120, 144 and 192): everything scales by the screen's
// own factor, unrounded, and nothing is cut off.
#include "app/program_setup.h"
#include "window_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QTabWidget>

class ScaledWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void scales_by_the_screens_own_factor();
    void keeps_its_size_in_device_independent_pixels();
    void main_window_has_nothing_cut_off();
    void editors_have_nothing_cut_off_data();
    void editors_have_nothing_cut_off();

private:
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
    const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
    QVERIFY2(dpi > 0, "run through ctest, which sets QT_FONT_DPI");
    QCOMPARE(session_.window->devicePixelRatioF(), dpi / 96.0);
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

int main(int argc, char** argv) {
    prepare_toolkit();
    QApplication application(argc, argv);
    ScaledWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "scaled_window_test.moc"
