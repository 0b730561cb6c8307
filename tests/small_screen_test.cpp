// The program's start-up on a real screen too small for its window: ctest runs it on the xcb
// platform, on an X server of its own with a 1024 x 600 screen (tests/on_private_display.sh).
// The offscreen platform's made-up screen is never fitted into, so only here does the start-up
// path show that it fits the window.
#include "app/program_setup.h"
#include "window_test_support.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>

namespace {

QString rect_text(const QRect& rect) {
    return QStringLiteral("%1 x %2 at (%3, %4)")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y());
}

}  // namespace

class SmallScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opens_inside_the_screen();
};

void SmallScreenTest::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(QGuiApplication::primaryScreen()->availableGeometry().height() < 709,
             "the screen has room for the whole window, so nothing would be fitted");
}

void SmallScreenTest::opens_inside_the_screen() {
    WindowSession session;
    QVERIFY(session.open());
    const QMainWindow& window = *session.window;
    const QRect available = window.screen()->availableGeometry();
    QVERIFY2(available.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("the window is %1, the screen's available area %2")
                            .arg(rect_text(window.frameGeometry()), rect_text(available))));
    const auto* generate = child<QPushButton>(window, "buttonBox");
    QVERIFY(available.contains(QRect(generate->mapToGlobal(QPoint()), generate->size())));
    session.close();
}

int main(int argc, char** argv) {
    prepare_toolkit();
    QApplication application(argc, argv);
    present_as_desktop_program();
    SmallScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "small_screen_test.moc"
