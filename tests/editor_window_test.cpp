// The laboratory editors' windows and the main window as the window system sees them. ctest runs
// it on the offscreen platform, on X11 (Xvfb) and as a Wayland client of weston and of kwin;
// scripts/windows.sh runs it on Windows' own platform under Wine.
#include "app/program_setup.h"
#include "window_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <cstdlib>

#ifdef ORVANE_X11
#include <poll.h>
#include <xcb/xcb.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>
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

#ifdef ORVANE_X11
// The window manager of the test's own X server while it lives: it grants every request to place
// or map a window, and notes each window's WM_TRANSIENT_FOR as the request to map it arrives, as a
// window manager reads it then.
class MapRequestWatcher {
public:
    MapRequestWatcher() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> refused(
            xcb_request_check(connection_, xcb_change_window_attributes_checked(
                                               connection_, root_, XCB_CW_EVENT_MASK, &events)),
            &std::free);
        redirecting_ = refused == nullptr;
        if (redirecting_)
            thread_ = std::thread([this] { serve(); });
    }
    ~MapRequestWatcher() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        xcb_disconnect(connection_);
    }
    MapRequestWatcher(const MapRequestWatcher&) = delete;
    MapRequestWatcher& operator=(const MapRequestWatcher&) = delete;

    bool redirecting() const { return redirecting_; }
    // The window's WM_TRANSIENT_FOR when its map was asked for, 0 for none; -1 before that.
    long transient_for_at_map(unsigned long window) const {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = seen_.find(window);
        return found == seen_.end() ? -1 : long(found->second);
    }

private:
    // The property is read the moment the request arrives, as a window manager does, so that
    // a hint written after the request is not there yet.
    void serve() {
        pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
        while (!stop_) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
                xcb_poll_for_event(connection_), &std::free);
            if (event == nullptr) {
                if (xcb_connection_has_error(connection_))
                    return;
                poll(&wait, 1, 100);
                continue;
            }
            switch (event->response_type & 0x7f) {
                case XCB_MAP_REQUEST: {
                    const auto* request = reinterpret_cast<xcb_map_request_event_t*>(event.get());
                    const auto parent = read_transient_for(request->window);
                    {
                        const std::lock_guard<std::mutex> lock(mutex_);
                        seen_[request->window] = parent;
                    }
                    xcb_map_window(connection_, request->window);
                    break;
                }
                case XCB_CONFIGURE_REQUEST:
                    grant(*reinterpret_cast<xcb_configure_request_event_t*>(event.get()));
                    break;
                default: break;
            }
            xcb_flush(connection_);
        }
    }

    unsigned long read_transient_for(xcb_window_t window) {
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                                 0, 1),
                nullptr),
            &std::free);
        if (reply == nullptr || xcb_get_property_value_length(reply.get()) != 4)
            return 0;
        return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
    }

    void grant(const xcb_configure_request_event_t& request) {
        std::vector<uint32_t> values;
        const std::pair<uint16_t, uint32_t> fields[] = {
            {XCB_CONFIG_WINDOW_X, uint32_t(request.x)},
            {XCB_CONFIG_WINDOW_Y, uint32_t(request.y)},
            {XCB_CONFIG_WINDOW_WIDTH, request.width},
            {XCB_CONFIG_WINDOW_HEIGHT, request.height},
            {XCB_CONFIG_WINDOW_BORDER_WIDTH, request.border_width},
            {XCB_CONFIG_WINDOW_SIBLING, request.sibling},
            {XCB_CONFIG_WINDOW_STACK_MODE, request.stack_mode}};
        for (const auto& [mask, value] : fields) {
            if (request.value_mask & mask)
                values.push_back(value);
        }
        xcb_configure_window(connection_, request.window, request.value_mask, values.data());
    }

    xcb_connection_t* const connection_;
    xcb_window_t root_ = 0;
    bool redirecting_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<unsigned long, unsigned long> seen_;
};
#endif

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
    void editor_opens_over_its_window_data();
    void editor_opens_over_its_window();
    void transient_for_is_there_when_the_map_is_asked();
    void keys_reach_the_editor_after_a_click_on_its_window();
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

enum class Side { left, right, partly_off_the_left };
Q_DECLARE_METATYPE(Side)

void EditorWindowTest::editor_opens_over_its_window_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<Side>("side");
    add_row("current laboratory, the main window on the left", "c_lab_btn_1", Side::left);
    add_row("previous laboratory, the main window on the right", "p_lab_btn_2", Side::right);
    add_row("the main window partly off the screen's left edge", "c_lab_btn_3",
            Side::partly_off_the_left);
}

// A window without a parent would open on the screen's centre, wherever its opener stands.
void EditorWindowTest::editor_opens_over_its_window() {
    QFETCH(QString, button);
    QFETCH(Side, side);
    if (!on("xcb") && !on("windows"))
        QSKIP("only X11 and Windows place the windows where the program asks");
    QWidget& main = *session_.window;
    const QRect room = main.screen()->availableGeometry();
    const int width = main.frameGeometry().width();
    const QPoint at = side == Side::left ? room.topLeft() + QPoint(40, 40)
                      : side == Side::right
                          ? QPoint(room.right() - width - 40, room.top() + 40)
                          : QPoint(room.left() - width / 2 - 100, room.top() + 40);
    main.move(at);
    QTRY_COMPARE(main.frameGeometry().topLeft(), at);
    QVERIFY(work_editor(main, button, [&](QDialog& editor) {
        QTRY_VERIFY(editor.isVisible());
        const QRect placed = editor.frameGeometry();
        const QPoint centre = main.frameGeometry().center();
        QVERIFY2(room.contains(placed), "the editor stands within the screen's available area");
        QVERIFY(std::abs(placed.center().y() - centre.y()) <= 2);
        if (side == Side::partly_off_the_left)
            QCOMPARE(placed.left(), room.left());
        else
            QVERIFY(std::abs(placed.center().x() - centre.x()) <= 2);
    }));
}

// A window manager reads WM_TRANSIENT_FOR as the request to map the window reaches it.
void EditorWindowTest::transient_for_is_there_when_the_map_is_asked() {
#ifdef ORVANE_X11
    if (!on("xcb"))
        QSKIP("only X11 has WM_TRANSIENT_FOR");
    QWidget& main = *session_.window;
    const MapRequestWatcher window_manager;
    QVERIFY2(window_manager.redirecting(), "no other window manager runs on the test's X server");
    for (const char* button : {"c_lab_btn_4", "p_lab_btn_6"}) {
        QVERIFY(work_editor(main, QLatin1String(button), [&](QDialog& editor) {
            const unsigned long window = editor.winId();
            QTRY_VERIFY(window_manager.transient_for_at_map(window) != -1);
            QCOMPARE(window_manager.transient_for_at_map(window), long(main.winId()));
        }));
    }
#else
    QSKIP("built without X11");
#endif
}

// A click on the blocked main window may give it the keyboard; the editor asks the compositor for
// it back (xdg_activation_v1), which Qt 5's Wayland platform cannot. Run under kwin_wayland nested
// in an X server (tests/on_kwin.sh), whose keyboard and pointer xdotool drives: the main window
// fills the output, and the editor, far smaller, does not reach the output's lower right corner.
void EditorWindowTest::keys_reach_the_editor_after_a_click_on_its_window() {
    if (!on("wayland"))
        QSKIP("a Wayland compositor decides which window has the keyboard");
    QWidget& main = *session_.window;
    QTRY_VERIFY(main.isActiveWindow());
    QVERIFY(work_editor(main, "c_lab_btn_1", [&](QDialog& editor) {
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QLineEdit* acronym = EditorWidgets::of(editor).acronym;
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(acronym));
        QCOMPARE(QProcess::execute("xdotool", {"mousemove", "1000", "580", "click", "1"}), 0);
        // kwin 5 activates the main window, and the editor then asks for the keyboard back;
        // kwin 6 leaves the keyboard with the modal editor. Either has settled by then.
        QTest::qWait(1000);
        QTRY_VERIFY(editor.isActiveWindow());
        QCOMPARE(QProcess::execute("xdotool", {"type", "--delay", "50", "lps"}), 0);
        QTRY_COMPARE(acronym->text(), QStringLiteral("lps"));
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
