/*
 * Checks that colours, focus marks and arrows can be made out, partly by calling the contrast
 * functions and partly by comparing pixels of grabbed widgets. Each data row gets a newly opened
 * main window from init(), which cleanup() closes again. The pixel tests pass their work to
 * on_window(), which runs it on that window or inside an editor opened by a button. Pictures are
 * taken while the state under test, such as focus or an open list, still holds, and are judged
 * afterwards.
 */
#include "app/main_window.h"
#include "pixel_contrast.h"
#include "window_parts/drawing_aids/contrast.h"
#include "window_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Runs the work on the main window itself, or on the editor that its button opens.
void on_window(XMLTemplateExperimentalist& main, const QString& editor_button,
               const std::function<void(QWidget&)>& work) {
    if (editor_button.isEmpty()) {
        work(main);
        return;
    }
    QVERIFY(work_editor(main, editor_button, [&](QDialog& editor) {
        // The editor is on screen before it is active, and an inactive window takes no focus.
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // A failed check in the work returns only from the work's own lambda, so code after this
        // call would still run.
        work(editor);
    }));
}

// The window's pixels in a band of four pixels around the widget, with the widget itself blanked
// out, so that only what is drawn around it counts, not its blinking cursor.
constexpr int band_width = 4;

QImage surroundings(QWidget& window, const QWidget& widget) {
    // The widget may be nested, so its place is mapped to the window that is grabbed. A widget at
    // (10, 20) of size 100 x 30 gives a band at (6, 16) of size 108 x 38.
    const QRect own(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    const QRect band = own.adjusted(-band_width, -band_width, band_width, band_width);
    QImage image = window.grab(band).toImage();
    // The fill is relative to the band, so it starts at (4, 4). The painter is a temporary that
    // ends with this statement, before the image is returned.
    QPainter(&image).fillRect(QRect(own.topLeft() - band.topLeft(), own.size()), Qt::black);
    return image;
}

// The sides of the band on which the two pictures differ: a ring around the widget changes all
// four, a ring left behind elsewhere at most some.
QStringList differing_sides(const QImage& first, const QImage& second) {
    const QRect whole = first.rect();
    // Each strip runs the full length of its side, so a corner belongs to two strips and a change
    // there reports both. The order of the entries is the order of the returned names, on which
    // the caller's comparison relies.
    const std::pair<const char*, QRect> sides[] = {
        {"left", QRect(0, 0, band_width, whole.height())},
        {"right", QRect(whole.width() - band_width, 0, band_width, whole.height())},
        {"top", QRect(0, 0, whole.width(), band_width)},
        {"bottom", QRect(0, whole.height() - band_width, whole.width(), band_width)},
    };
    QStringList differing;
    for (const auto& [name, side] : sides) {
        if (first.copy(side) != second.copy(side))
            differing << name;
    }
    return differing;
}

// Counts the pixels whose red, green and blue differences from the colour add up to less than 96,
// so that softened edges still count: against black, (30, 30, 30) gives 90 and counts, (32, 32,
// 32) gives 96 and does not. The area must lie inside the image.
int pixels_near(const QImage& image, const QRect& area, const QColor& colour) {
    int near = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = QColor::fromRgb(image.pixel(x, y));
            if (qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green()) +
                    qAbs(pixel.blue() - colour.blue()) <
                96)
                ++near;
        }
    }
    return near;
}

// 1 when the arrow in the area is narrowest at its top, so that it points up; -1 when it points
// down; 0 when it is no arrow.
int arrow_direction(const QImage& image, const QRect& area, const QColor& colour) {
    // One entry for each row that has matching pixels; empty rows above and below the arrow are
    // left out, so its position in the area does not matter.
    std::vector<int> widths;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int width = pixels_near(image, QRect(area.left(), y, area.width(), 1), colour);
        if (width > 0)
            widths.push_back(width);
    }
    // Only the first and last rows decide: widths 1, 3, 5 give 1 and 5, 3, 1 give -1, while a bar
    // or a plus sign, with equal ends, gives 0.
    if (widths.size() < 2 || widths.front() == widths.back())
        return 0;
    return widths.front() < widths.back() ? 1 : -1;
}

// What happens to the focused widget before its surroundings are looked at.
enum FocusThen { stays, moves, opens_its_list };

}  // namespace

class ReadabilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { quiet_offscreen_warnings(); }
    void init();
    void cleanup();

    void contrast_ratio_data();
    void contrast_ratio();
    void contrasting_colour_data();
    void contrasting_colour();
    void open_list_highlight_data();
    void open_list_highlight();
    void focus_is_marked_data();
    void focus_is_marked();
    void step_buttons_show_arrows_data();
    void step_buttons_show_arrows();

private:
    // One object serves all rows, opened and closed around each of them, so no row sees what
    // another did to the window.
    WindowSession session_;
};

void ReadabilityTest::init() {
    QVERIFY(session_.open());
    // The focus tests need an active window, because hasFocus() stays false in an inactive one.
    QVERIFY(QTest::qWaitForWindowActive(session_.window.get()));
}

void ReadabilityTest::cleanup() {
    session_.close();
}

void ReadabilityTest::contrast_ratio_data() {
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");

    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21, the highest
    // there is.
    add_row("black on white", QColor(Qt::black), QColor(Qt::white), 21.0);
    add_row("the same colour", QColor(48, 140, 198), QColor(48, 140, 198), 1.0);
    add_row("mid grey on white", QColor(118, 118, 118), QColor(Qt::white), 4.54);
    add_row("either order", QColor(Qt::white), QColor(118, 118, 118), 4.54);
}

void ReadabilityTest::contrast_ratio() {
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    // The leading :: is needed, because inside the class the plain name means this test slot.
    QVERIFY2(qAbs(::contrast_ratio(first, second) - ratio) < 0.01,
             qPrintable(QString::number(::contrast_ratio(first, second))));
}

void ReadabilityTest::contrasting_colour_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("against");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("lightening");  // -1 darker, 0 unchanged, 1 lighter

    // This blue reaches about 3.7 against white and 4.0 against the dark grey, so a demand for 7.0
    // forces a change in both rows, in opposite directions.
    const QColor blue(48, 140, 198);
    add_row("darker under white text", blue, QColor(Qt::white), 7.0, -1);
    add_row("lighter on a dark window", blue, QColor(40, 40, 40), 7.0, 1);
    add_row("kept when it stands out", QColor(32, 94, 132), QColor(Qt::white), 4.5, 0);
    // No pair of colours exceeds 21, so 22 cannot be met and the search must run to its end.
    add_row("black when no colour reaches it", QColor(Qt::gray), QColor(Qt::white), 22.0, -1);
}

void ReadabilityTest::contrasting_colour() {
    QFETCH(QColor, colour);
    QFETCH(QColor, against);
    QFETCH(double, ratio);
    QFETCH(int, lightening);

    const QColor result = contrasting(colour, against, ratio);
    // Black and white are the ends of the lightness scale: such a result may miss the ratio, and
    // it has no hue to compare.
    const bool at_the_end = result == QColor(Qt::black) || result == QColor(Qt::white);
    QVERIFY(::contrast_ratio(result, against) >= ratio || at_the_end);
    const int change = result.lightness() - colour.lightness();
    // Reduces the change to its sign: -12 becomes 0 - 1 = -1, and no change becomes 0.
    QCOMPARE((change > 0) - (change < 0), lightening);
    if (!at_the_end)
        QVERIFY(qAbs(result.hslHue() - colour.hslHue()) <= 1);
}

void ReadabilityTest::open_list_highlight_data() {
    QTest::addColumn<QString>("editor_button");
    QTest::addColumn<QString>("list");

    add_row("state", "", "state");
    add_row("current status", "c_lab_btn_1", "c_status");
    add_row("previous status", "p_lab_btn_1", "p_status");
}

void ReadabilityTest::open_list_highlight() {
    QFETCH(QString, editor_button);
    QFETCH(QString, list);

    on_window(*session_.window, editor_button, [&](QWidget& window) {
        auto* combo = child<QComboBox>(window, list);
        combo->setFocus();
        combo->showPopup();
        QAbstractItemView* entries = combo->view();
        QTRY_VERIFY(entries->isVisible());
        QTest::keyClick(entries, Qt::Key_Down);
        // The key moves the highlight but chooses nothing, so the combo box keeps its index and
        // the highlighted row is one below it. The list therefore needs an entry after the current
        // one.
        QCOMPARE(entries->currentIndex().row(), combo->currentIndex() + 1);
        const QImage row =
            entries->viewport()->grab(entries->visualRect(entries->currentIndex())).toImage();
        // The row is already grabbed, so the list can close before the check, which would
        // otherwise leave it open on failure.
        combo->hidePopup();
        const double contrast = strongest_contrast(row);
        // 4.5 is the WCAG AA minimum for text of normal size.
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
    });
}

void ReadabilityTest::focus_is_marked_data() {
    QTest::addColumn<QString>("editor_button");
    // The tab is always one of the main window's, also in rows that open an editor.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("then");

    // Where the focus is when the window opens, so this row sees the mark drawn at start.
    add_row("tab bar", "", 0, "tabWidget", int(stays));
    add_row("mandatory line", "", 0, "first_name", int(stays));
    add_row("mandatory list", "", 0, "state", int(stays));
    add_row("recommended line", "", 0, "email", int(stays));
    add_row("optional line", "", 0, "phone", int(stays));
    add_row("optional text", "", 0, "comments_contact", int(stays));
    add_row("current lab button", "", 3, "c_lab_btn_1", int(stays));
    add_row("previous lab button", "", 4, "p_lab_btn_6", int(stays));
    add_row("generate button", "", 0, "buttonBox", int(stays));
    add_row("current: mandatory line", "c_lab_btn_1", 0, "c_lab_acronym", int(stays));
    add_row("current: recommended list", "c_lab_btn_1", 0, "c_status", int(stays));
    add_row("current: mandatory date", "c_lab_btn_1", 0, "c_begin_date", int(stays));
    add_row("current: optional text", "c_lab_btn_1", 0, "c_lab_comment", int(stays));
    add_row("current: save button", "c_lab_btn_1", 0, "buttonBox", int(stays));
    add_row("previous: mandatory line", "p_lab_btn_1", 0, "p_lab_acronym", int(stays));
    add_row("previous: recommended list", "p_lab_btn_1", 0, "p_status", int(stays));
    add_row("previous: ending date", "p_lab_btn_1", 0, "p_end_date", int(stays));
    add_row("previous: optional text", "p_lab_btn_1", 0, "p_lab_comment", int(stays));
    add_row("previous: clear button", "p_lab_btn_1", 0, "clear_btn", int(stays));
    // A layout moves a widget without resizing it, for instance when the window grows.
    add_row("mandatory line, moved", "", 0, "first_name", int(moves));
    add_row("previous: beginning date, moved", "p_lab_btn_1", 0, "p_begin_date", int(moves));
    // The open list takes the keyboard focus, but the field stays the one being worked on.
    add_row("mandatory list, open", "", 0, "state", int(opens_its_list));
    add_row("current: recommended list, open", "c_lab_btn_1", 0, "c_status", int(opens_its_list));
}

// Grabs the widget's surroundings with and without focus, at the same place, and expects a
// difference on all four sides.
void ReadabilityTest::focus_is_marked() {
    QFETCH(QString, editor_button);
    QFETCH(int, tab);
    QFETCH(QString, widget);
    QFETCH(int, then);

    // A widget on a hidden tab cannot hold the focus, so its tab comes to the front first.
    child<QTabWidget>(*session_.window, "tabWidget")->setCurrentIndex(tab);
    on_window(*session_.window, editor_button, [&](QWidget& window) {
        QWidget* target = widget_named(window, widget);
        // The tab widget hands its focus to its tab bar.
        if (target->focusProxy() != nullptr)
            target = target->focusProxy();
        const QRect place = target->geometry();
        target->setFocus();
        QVERIFY(target->hasFocus());
        // Null for anything but a combo box. Only the opens_its_list rows use it, so they must
        // name one.
        auto* list = qobject_cast<QComboBox*>(target);
        // Far enough that a ring left at the old place misses the band's side.
        QPoint shift;
        if (then == moves) {
            // The shift is 6 to the left. A right edge at 100 moves to 94 and the band's right
            // side covers 95 to 98, short of a ring outside the old edge, from 101 on.
            shift = QPoint(-band_width - 2, 0);
            target->move(target->pos() + shift);
        } else if (then == opens_its_list) {
            list->showPopup();
            QTRY_VERIFY(list->view()->isVisible());
        }
        const QImage focused = surroundings(window, *target);
        if (then == opens_its_list)
            list->hidePopup();
        // The list is closed first, so that the field has the focus back before it is cleared.
        target->clearFocus();
        QVERIFY(!target->hasFocus());
        const QImage unfocused = surroundings(window, *target);
        QCOMPARE(differing_sides(focused, unfocused),
                 QStringList({"left", "right", "top", "bottom"}));
        // The widget must have kept its size and stayed where it was put; otherwise the two
        // pictures would not show the same place.
        QCOMPARE(target->geometry(), place.translated(shift));
    });
}

void ReadabilityTest::step_buttons_show_arrows_data() {
    QTest::addColumn<QString>("editor_button");
    QTest::addColumn<QString>("field");

    add_row("current: beginning date", "c_lab_btn_1", "c_begin_date");
    add_row("previous: beginning date", "p_lab_btn_1", "p_begin_date");
    add_row("previous: ending date", "p_lab_btn_1", "p_end_date");
}

void ReadabilityTest::step_buttons_show_arrows() {
    QFETCH(QString, editor_button);
    QFETCH(QString, field);

    on_window(*session_.window, editor_button, [&](QWidget& editor) {
        auto* date = child<QDateEdit>(editor, field);
        // Grabbed once, before any click, so both arrows are judged on the untouched field. Its
        // coordinates are the field's own, as are those of step_button_area().
        const QImage image = date->grab().toImage();
        const QColor arrow = date->palette().color(QPalette::ButtonText);
        // The number is both the expected arrow_direction() and the sign of the date change.
        const std::pair<QStyle::SubControl, int> buttons[] = {{QStyle::SC_SpinBoxUp, 1},
                                                              {QStyle::SC_SpinBoxDown, -1}};
        for (const auto& [button, step] : buttons) {
            const QRect area = step_button_area(*date, button);
            // The inset of 2 pixels keeps the button's border out of the count.
            QVERIFY2(pixels_near(image, area.adjusted(2, 2, -2, -2), arrow) > 0,
                     button == QStyle::SC_SpinBoxUp ? "no up arrow" : "no down arrow");
            // Each arrow points the way its button steps.
            QCOMPARE(arrow_direction(image, area.adjusted(2, 2, -2, -2), arrow), step);
            // The buttons still step the date.
            const QDate before = date->date();
            QTest::mouseClick(date, Qt::LeftButton, Qt::NoModifier, area.center());
            // Holds for whichever section is stepped: one day down gives -1 * -1 = 1, a 31-day
            // month down gives 31. A click without effect gives 0 and fails.
            QVERIFY(before.daysTo(date->date()) * step > 0);
        }
    });
}

// Supplies main() with an application object. The moc include has to follow, because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(ReadabilityTest)
#include "readability_test.moc"
