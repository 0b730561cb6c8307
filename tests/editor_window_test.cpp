// The laboratory editors' windows and the main window as the window system sees them. ctest runs
// it on the offscreen platform, on X11 (Xvfb) and as a Wayland client of weston.
#include "app/program_setup.h"
#include "window_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#ifdef ORVANE_X11
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace {

bool on(const char* platform) {
    return QGuiApplication::platformName().startsWith(QLatin1String(platform));
}

// The window named by WM_TRANSIENT_FOR, as the window manager reads it; 0 where there is none.
unsigned long transient_for(const QWidget& window) {
#ifdef ORVANE_X11
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, xcb_window_t(window.winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                         XCB_ATOM_WINDOW, 0, 1);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    unsigned long parent = 0;
    if (reply != nullptr && xcb_get_property_value_length(reply.get()) == 4)
        parent = *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
    xcb_disconnect(connection);
    return parent;
#else
    Q_UNUSED(window)
    return 0;
#endif
}

// weston's panel along the top of the output.
constexpr int weston_panel_height = 32;

// Counts the activations that reach a window, to tell one that has arrived from one asked for.
class ActivationCount : public QObject {
public:
    explicit ActivationCount(QWidget& window) { window.installEventFilter(this); }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate)
            ++count_;
        return false;
    }

private:
    int count_ = 0;
};

}  // namespace

class EditorWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { quiet_offscreen_warnings(); }
    void init() { QVERIFY(session_.open()); }
    void cleanup() { session_.close(); }

    void editor_belongs_to_its_window_data();
    void editor_belongs_to_its_window();
    void activated_window_puts_the_editor_back_on_top();
    void window_fits_between_the_panels();

private:
    WindowSession session_;
};

void EditorWindowTest::editor_belongs_to_its_window_data() {
    QTest::addColumn<QString>("button");
    add_row("current laboratory", "c_lab_btn_2");
    add_row("previous laboratory", "p_lab_btn_5");
}

// Made without a parent and with flags that give it no dialog type, the editor still has the
// main window as its transient parent, which X11 learns as WM_TRANSIENT_FOR.
void EditorWindowTest::editor_belongs_to_its_window() {
    QFETCH(QString, button);
    QWidget& main = *session_.window;
    if (!no_window_is_activated()) {
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
    }
    QVERIFY(work_editor(main, button, [&](QDialog& editor) {
        QCOMPARE(editor.parentWidget(), nullptr);
        QDialog with_the_hint_alone;
        with_the_hint_alone.setWindowFlags(Qt::WindowStaysOnTopHint);
        QCOMPARE(editor.windowFlags(), with_the_hint_alone.windowFlags());
        QCOMPARE(editor.windowModality(), Qt::ApplicationModal);
        if (on("offscreen"))
            return;
        QCOMPARE(editor.windowHandle()->transientParent(), main.windowHandle());
        if (on("xcb"))
            QCOMPARE(transient_for(editor), static_cast<unsigned long>(main.winId()));
    }));
}

// A desktop may let a click on the blocked window's title bar put it over the editor.
void EditorWindowTest::activated_window_puts_the_editor_back_on_top() {
    QWidget& main = *session_.window;
    QVERIFY(work_editor(main, "c_lab_btn_1", [&](QDialog& editor) {
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        const ActivationCount main_activations(main);
        main.activateWindow();
        // Read before the main window's activation has arrived, the editor is still active
        // whether or not anything brings it back.
        QTest::qWait(200);
        if (main_activations.count() == 0)
            QSKIP("the platform keeps the activation from the window that the editor blocks");
        QTRY_VERIFY(editor.isActiveWindow());
    }));
}

// Wayland tells the window neither the panel nor, before the window is shown, its frame: the
// window that does not fit the output is maximised, which the compositor fits below its panel.
void EditorWindowTest::window_fits_between_the_panels() {
    QVERIFY2(on("wayland"), "only Wayland hides where the panels are");
    QMainWindow& window = *session_.window;
    const QRect output = window.screen()->geometry();
    QVERIFY2(output.height() < 709 + weston_panel_height, "the output has room for the window");
    QTRY_VERIFY(window.windowState() & Qt::WindowMaximized);
    QTRY_VERIFY(window.frameGeometry().height() <= output.height() - weston_panel_height);
    QVERIFY(window.frameGeometry().width() <= output.width());
    const auto* generate = child<QPushButton>(window, "buttonBox");
    QVERIFY(window.rect().contains(QRect(generate->mapTo(&window, QPoint()), generate->size())));
}

int main(int argc, char** argv) {
    prepare_toolkit();
    QApplication application(argc, argv);
    present_as_desktop_program();
    EditorWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "editor_window_test.moc"
