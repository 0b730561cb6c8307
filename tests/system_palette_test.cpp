#include "app/main_window.h"
#include "labs/lab_editor.h"
#include "pixel_contrast.h"
#include "window_parts/drawing_aids/contrast.h"
#include "window_parts/drawing_aids/focus_mark.h"
#include "window_parts/drawing_aids/readable_text.h"
#include "window_parts/importance_styles.h"
#include "window_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <utility>
#include <vector>

namespace {

// A colour scheme as a platform theme hands it over: one colour per role, in the order of
// QPalette::ColorRole, for the active and inactive groups, and the disabled group apart.
QPalette scheme(const std::vector<QRgb>& normal, const std::vector<QRgb>& disabled) {
    // The position in the list is the role: entry 12 is Highlight, so the dark scheme's selection
    // is 0xff12608a. Both lists must be equally long, because the loop runs over normal and uses
    // the same index for disabled.
    QPalette palette;
    for (int role = 0; role < int(normal.size()); ++role) {
        const auto colour_role = QPalette::ColorRole(role);
        // fromRgba keeps the alpha byte, which the last entry, PlaceholderText, needs: 0x80ffffff
        // is half-transparent white, and fromRgb would make it opaque.
        palette.setColor(QPalette::Active, colour_role, QColor::fromRgba(normal[role]));
        palette.setColor(QPalette::Inactive, colour_role, QColor::fromRgba(normal[role]));
        palette.setColor(QPalette::Disabled, colour_role, QColor::fromRgba(disabled[role]));
    }
    return palette;
}

// The "darker" scheme of the qt5ct platform theme.
QPalette dark_scheme() {
    std::vector<QRgb> normal = {
        0xffffffff, 0xff424245, 0xff979797, 0xff5e5c5b, 0xff302f2e, 0xff4a4947, 0xffffffff,
        0xffffffff, 0xffffffff, 0xff3d3d3d, 0xff222020, 0xffe7e4e0, 0xff12608a, 0xfff9f9f9,
        0xff0986d3, 0xffa70b06, 0xff5c5b5a, 0xffffffff, 0xff3f3f36, 0xffffffff, 0x80ffffff};
    // Starting from a copy keeps the backgrounds of disabled widgets as they are; the four text
    // roles alone turn grey.
    std::vector<QRgb> disabled = normal;
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        disabled[role] = 0xff808080;
    return scheme(normal, disabled);
}

// Windows' High Contrast Black system colours as the toolkit's Windows platform turns them into
// a palette; links stay the toolkit's blue.
QPalette high_contrast_black() {
    const QRgb black = 0xff000000;
    const QRgb white = 0xffffffff;
    std::vector<QRgb> normal = {white,      black, white,      white,      0xff808080, black,
                                white,      white, white,      black,      black,      black,
                                0xff1aebff, black, 0xff0000ff, 0xffff00ff, black,      black,
                                black,      white, 0x80ffffff};
    // HighlightedText is not in this loop, unlike in the dark scheme, so a disabled selection
    // keeps black on 0xff1aebff.
    std::vector<QRgb> disabled = normal;
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        disabled[role] = 0xff3ff23f;
    return scheme(normal, disabled);
}

// A dark window, as some schemes draw it, around fields left white with black text.
QPalette dark_window_white_fields() {
    // Taken from the application's palette at the time of the call, which is the light one while
    // the test rows are built. Base and Text are not touched below, so the fields stay light;
    // setColor without a group changes the disabled colours as well.
    QPalette palette = QApplication::palette();
    for (const auto& [role, colour] :
         std::vector<std::pair<QPalette::ColorRole, QRgb>>{{QPalette::Window, 0xff2a2a2a},
                                                           {QPalette::WindowText, 0xffffffff},
                                                           {QPalette::Button, 0xff3a3a3a},
                                                           {QPalette::ButtonText, 0xffffffff}})
        palette.setColor(role, QColor::fromRgb(colour));
    return palette;
}

// The palette with one role of the active and inactive groups changed, as a desktop changes
// only its accent colour.
QPalette with_colour(QPalette palette, QPalette::ColorRole role, QRgb colour) {
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, role, QColor::fromRgb(colour));
    return palette;
}

// Whether the palette is in force when a window is created or reaches it afterwards as a change.
// The two take different paths: colours chosen on construction, and colours renewed on a palette
// change.
enum class Given { before_the_windows, while_they_are_open };

// What is read: an input's text, any other text, or a mark that is no text (an arrow, the focus
// ring), which needs less.
enum Kind { input, text, mark };
// Indexed by Kind, as lowest_ is, so the entries must keep the order of the enum.
constexpr double needed[] = {4.5, 4.5, 3.0};

// The lowest contrast of each kind in one palette, and what fell short.
class Readings {
public:
    void add(Kind kind, const QString& what, double contrast) {
        lowest_[kind] = qMin(lowest_[kind], contrast);
        // Only a value strictly below the limit falls short: 4.5 passes for text, while 4.496 is
        // listed although it prints as 4.50. The reading goes on either way, so one run names all
        // the places.
        if (contrast < needed[kind])
            short_ << QStringLiteral("%1 %2").arg(what).arg(contrast, 0, 'f', 2);
    }
    // Reduces a picture to a single figure, so callers must cut it to what is being judged; a
    // border or an arrow left in the picture could supply the contrast that the text lacks.
    void add(Kind kind, const QString& what, const QImage& image) {
        add(kind, what, strongest_contrast(image));
    }
    QString lowest() const {
        return QStringLiteral("lowest contrast: inputs %1, other text %2, marks %3")
            .arg(lowest_[input], 0, 'f', 2)
            .arg(lowest_[text], 0, 'f', 2)
            .arg(lowest_[mark], 0, 'f', 2);
    }
    const QStringList& short_of_it() const { return short_; }

private:
    // Start values for qMin to undercut. A kind that was never read still shows 99.00 in the
    // summary.
    double lowest_[3] = {99, 99, 99};
    QStringList short_;
};

// Gives the field a text to show and makes it read-only meanwhile, so that no caret is drawn.
void probe(QWidget& field) {
    // The text and the read-only state are not taken back, so a probed field no longer has its
    // former content or accepts typing for the rest of the session.
    const QString text = QStringLiteral("Probe Wj");
    if (auto* line = qobject_cast<QLineEdit*>(&field)) {
        line->setText(text);
        line->setReadOnly(true);
    } else if (auto* edit = qobject_cast<QTextEdit*>(&field)) {
        edit->setPlainText(text);
        edit->setReadOnly(true);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(&field)) {
        // A date field already shows its date, so it needs no text from here.
        spin->setReadOnly(true);
    }
    // A list shows its chosen entry.
}

// Where the field draws its text: inside the importance styles' border, whose colour is no text,
// and left of a list's arrow or a date's step buttons, which are read on their own.
QRect text_area(QWidget& field) {
    // A field of 200 x 24 pixels leaves 196 x 20. QRect's right edge is inclusive, hence the - 1
    // below: with an arrow that begins at x = 180, the area ends at 179.
    QRect area = field.rect().adjusted(2, 2, -2, -2);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(&field)) {
        area.setRight(step_button_area(*spin, QStyle::SC_SpinBoxUp).left() - 1);
    } else if (auto* combo = qobject_cast<QComboBox*>(&field)) {
        QStyleOptionComboBox option;
        // Supplies the widget's rectangle and state, from which the style works out where the
        // arrow lies; an empty option would give a position unrelated to this combo box.
        option.initFrom(combo);
        option.subControls = QStyle::SC_All;
        area.setRight(
            combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo)
                .left() -
            1);
    }
    return area;
}

void read_fields(const ImportanceTable& fields, Readings& readings) {
    for (const auto& [field, importance] : fields) {
        // Fields on tab pages that are not in front are hidden. The main window's table is
        // therefore passed in once for each tab, and each pass picks up the fields of that page.
        if (!field->isVisible())
            continue;
        // Has to come before the grab: an empty field would give a picture without any text to
        // measure.
        probe(*field);
        readings.add(input, field->objectName(), field->grab(text_area(*field)).toImage());
        if (auto* date = qobject_cast<QDateEdit*>(field)) {
            // Up and down are read apart, so that a clear arrow cannot hide a faint one.
            for (const QStyle::SubControl button : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown})
                readings.add(mark, date->objectName() + QStringLiteral(" arrow"),
                             date->grab(step_button_area(*date, button)).toImage());
        }
    }
}

void read_labels_and_buttons(QWidget& window, Readings& readings) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // A label without text would be a plain patch with no contrast and be reported as
        // unreadable.
        if (label->isVisible() && !label->text().isEmpty())
            readings.add(text, label->objectName(), label->grab().toImage());
    }
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->isVisible())
            readings.add(text, button->objectName(), button->grab().toImage());
    }
}

// The entry chosen and the one below it, which the keyboard highlights.
void read_open_list(QComboBox& combo, Readings& readings) {
    combo.setFocus();
    combo.showPopup();
    // The popup must be open before the key is sent, and the chosen entry noted before the key
    // moves the current index. Afterwards the chosen entry is drawn plain and the next one
    // highlighted, so both looks are read. With the last entry chosen, both readings would be of
    // the same row.
    QAbstractItemView* entries = combo.view();
    QTRY_VERIFY(entries->isVisible());
    const QModelIndex chosen = entries->currentIndex();
    QTest::keyClick(entries, Qt::Key_Down);
    // visualRect is given in the viewport's coordinates, so the viewport is grabbed and not the
    // list around it.
    for (const QModelIndex& entry : {chosen, entries->currentIndex()})
        readings.add(text, combo.objectName() + QStringLiteral(" list entry %1").arg(entry.row()),
                     entries->viewport()->grab(entries->visualRect(entry)).toImage());
    // Closes the list without picking the highlighted entry, so the field keeps its choice.
    combo.hidePopup();
}

// The ring's top edge with the window's background above it.
void read_focus_mark(QWidget& window, QWidget& field, Readings& readings) {
    field.setFocus();
    auto* focus_mark = window.findChild<FocusMark*>();
    // The mark may appear a little after the focus moves, so this waits for it; its geometry is
    // only of use once it surrounds the new field.
    QTRY_VERIFY(focus_mark->isVisible());
    const QRect ring = focus_mark->geometry();
    // Six rows of pixels: for a ring whose top is at y = 50, rows 46 to 49 show the background and
    // rows 50 and 51 the ring. The mark's geometry is used as window coordinates, which holds
    // while the mark is a direct child of the window.
    readings.add(mark, field.objectName() + QStringLiteral(" focus mark"),
                 window.grab(QRect(ring.x(), ring.y() - 4, ring.width(), 6)).toImage());
}

void read_about_box(XMLTemplateExperimentalist& window, Readings& readings) {
    // Returns while the box is still open, which the lines below depend on. Exactly one box may be
    // open, so that first() is surely the About box.
    window.show_about();
    const QList<QMessageBox*> boxes = open_boxes();
    QCOMPARE(boxes.size(), 1);
    auto* label = boxes.first()->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    readings.add(Kind::text, QStringLiteral("About text"), label->grab().toImage());
    // The link is a few words among many, so its colour is read where the label draws it.
    readings.add(Kind::text, QStringLiteral("About link"),
                 contrast_ratio(label->palette().color(QPalette::Link),
                                label->palette().color(QPalette::Window)));
    // The caller goes on working with the same window, and a later reading again expects to find a
    // single box.
    close_open_boxes();
}

}  // namespace

// Each row's palettes are stored in members because the opening of the windows is spread over
// several helpers. The main window and the application's palette are shared by the tests too, so
// cleanup puts both back after every row.
class SystemPaletteTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void every_text_reads_data();
    void every_text_reads();
    void high_contrast_takes_the_system_colours_data();
    void high_contrast_takes_the_system_colours();
    void colours_over_a_field_data();
    void colours_over_a_field();
    void changes_are_followed_data();
    void changes_are_followed();

private:
    void read_main_window(Readings& readings);
    void read_editor(const QString& button, Readings& readings);
    // Under the palette, given as the test row says.
    void in_palette(const std::function<void()>& open);

    // The application's palette before any test changed it: the light case in the rows, and what
    // cleanup restores.
    QPalette light_;
    QPalette palette_;
    // Used only when the palette comes while the windows are open.
    QPalette opened_under_;
    Given given_ = Given::before_the_windows;
    WindowSession session_;
};

void SystemPaletteTest::initTestCase() {
    quiet_offscreen_warnings();
    // Qt Test calls this before the data functions, which build their rows from light_.
    light_ = QApplication::palette();
}

void SystemPaletteTest::cleanup() {
    // Runs even when a check ended the test early. The windows go first, so they need not follow
    // the return to the light palette.
    session_.close();
    QApplication::setPalette(light_);
}

void SystemPaletteTest::every_text_reads_data() {
    QTest::addColumn<QPalette>("palette");
    // The enum travels as an int, which a test column can hold without Given being registered as a
    // metatype.
    QTest::addColumn<int>("given");
    // Where the palette comes while the windows are open, the one they were opened under.
    QTest::addColumn<QPalette>("opened_under");

    const auto before = int(Given::before_the_windows);
    const auto later = int(Given::while_they_are_open);
    // In the rows given before the windows, the last column is never applied; light_ merely fills
    // it.
    add_row("light, before the windows", light_, before, light_);
    add_row("dark, before the windows", dark_scheme(), before, light_);
    add_row("high contrast black, before the windows", high_contrast_black(), before, light_);
    // In these rows the two palettes differ strongly, so a colour kept from the first one shows
    // up: white window text left over from the dark scheme would vanish on a light window.
    add_row("light, after dark", light_, later, dark_scheme());
    add_row("dark, after high contrast black", dark_scheme(), later, high_contrast_black());
    add_row("high contrast black, after dark", high_contrast_black(), later, dark_scheme());
    add_row("a dark window with white fields", dark_window_white_fields(), before, light_);
}

void SystemPaletteTest::in_palette(const std::function<void()>& open) {
    // The callback must open the windows and wait for them, so that in the second case the final
    // palette reaches finished windows. In both cases palette_ is in force on return.
    if (given_ == Given::before_the_windows) {
        QApplication::setPalette(palette_);
        open();
    } else {
        QApplication::setPalette(opened_under_);
        open();
        QApplication::setPalette(palette_);
    }
}

void SystemPaletteTest::read_main_window(Readings& readings) {
    in_palette([&] {
        QVERIFY(session_.open());
        // The focus ring and the open list are read later, and both need the active window.
        QVERIFY(QTest::qWaitForWindowActive(session_.window.get()));
    });
    XMLTemplateExperimentalist& window = *session_.window;
    auto* tabs = child<QTabWidget>(window, QStringLiteral("tabWidget"));
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        read_fields(window.field_importance(), readings);
        read_labels_and_buttons(window, readings);
        // Each tab is grabbed while it is the current one, so it is read in its selected look.
        readings.add(text, QStringLiteral("tab %1").arg(tab),
                     tabs->tabBar()->grab(tabs->tabBar()->tabRect(tab)).toImage());
    }
    // The state list and the first name must be on the page in front, or neither the popup nor the
    // ring could be seen.
    tabs->setCurrentIndex(0);
    read_open_list(*child<QComboBox>(window, QStringLiteral("state")), readings);
    read_focus_mark(window, *widget_named(window, QStringLiteral("first_name")), readings);
    // Comes last because the box takes the activation away from the window.
    read_about_box(window, readings);
}

void SystemPaletteTest::read_editor(const QString& button, Readings& readings) {
    // The main window has already moved on to palette_, so for a later change the earlier palette
    // is put back first; otherwise the editor would open under the final colours and have nothing
    // to follow.
    QApplication::setPalette(given_ == Given::before_the_windows ? palette_ : opened_under_);
    child<QTabWidget>(*session_.window, QStringLiteral("tabWidget"))
        ->setCurrentIndex(button.startsWith('c') ? 3 : 4);
    // The callback runs while the editor is open. Its checks end only the callback, so whether the
    // editor opened at all is verified separately below.
    const bool opened = work_editor(*session_.window, button, [&](QDialog& editor) {
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // In the rows given before the windows this sets the same palette again; in the others it
        // is the change being tested.
        QApplication::setPalette(palette_);
        const auto& fields = dynamic_cast<LabEditor&>(editor).field_importance();
        read_fields(fields, readings);
        read_labels_and_buttons(editor, readings);
        // Relies on the order of the editor's table: entry 1 has to be a combo box and entry 0 a
        // field that can take the focus.
        auto* status = qobject_cast<QComboBox*>(fields[1].field);
        read_open_list(*status, readings);
        read_focus_mark(editor, *fields[0].field, readings);
    });
    QVERIFY(opened);
}

void SystemPaletteTest::every_text_reads() {
    QFETCH(QPalette, palette);
    QFETCH(int, given);
    QFETCH(QPalette, opened_under);
    palette_ = palette;
    given_ = Given(given);
    opened_under_ = opened_under;

    Readings readings;
    // Opens the session that both read_editor calls use, so it cannot be moved below them.
    read_main_window(readings);
    read_editor(QStringLiteral("c_lab_btn_1"), readings);
    read_editor(QStringLiteral("p_lab_btn_1"), readings);
    // Printed for passing rows too, which shows how much room is left above the limits.
    qInfo("%s", qPrintable(readings.lowest()));
    QVERIFY2(readings.short_of_it().isEmpty(), qPrintable(readings.short_of_it().join(", ")));
}

void SystemPaletteTest::high_contrast_takes_the_system_colours_data() {
    QTest::addColumn<int>("importance");
    QTest::addColumn<bool>("high_contrast");
    QTest::addColumn<QPalette>("system");
    QTest::addColumn<QColor>("border");
    QTest::addColumn<QColor>("background");

    const auto mandatory = int(Importance::mandatory);
    const auto recommended = int(Importance::recommended);
    const auto optional = int(Importance::optional);
    // The row with black colours but no high contrast shows that the flag decides, not the
    // palette: the importance colours stay. With the flag set, border and background come from the
    // system's Text and Base, whatever the importance.
    const QPalette black = high_contrast_black();
    const QColor white(Qt::white);
    add_row("mandatory", mandatory, false, light_, QColor(251, 157, 111), QColor(255, 250, 245));
    add_row("recommended", recommended, false, light_, QColor(240, 200, 41), QColor(253, 253, 241));
    add_row("optional", optional, false, light_, QColor(86, 231, 200), QColor(249, 255, 254));
    add_row("mandatory, black colours", mandatory, false, black, QColor(251, 157, 111),
            QColor(255, 250, 245));
    add_row("mandatory, high contrast", mandatory, true, black, white, QColor(Qt::black));
    add_row("optional, high contrast", optional, true, black, white, QColor(Qt::black));
    add_row("recommended, high contrast white", recommended, true, light_,
            light_.color(QPalette::Text), light_.color(QPalette::Base));
}

void SystemPaletteTest::high_contrast_takes_the_system_colours() {
    QFETCH(int, importance);
    QFETCH(bool, high_contrast);
    QFETCH(QPalette, system);
    QFETCH(QColor, border);
    QFETCH(QColor, background);

    // High contrast is an argument, so the rows can cover it without the desktop being in that
    // mode.
    const FieldColours colours = field_colours(Importance(importance), high_contrast, system);
    QCOMPARE(colours.border, border);
    QCOMPARE(colours.background, background);
}

void SystemPaletteTest::colours_over_a_field_data() {
    QTest::addColumn<QPalette>("system");
    QTest::addColumn<QColor>("text");  // of the field, the caret, a list's entry and the arrows

    const QColor black(Qt::black);
    // The system's text colour is kept where it reads well on the field; the other rows expect
    // black in its place.
    add_row("light", light_, light_.color(QPalette::Text));
    // 5.7 : 1 on the field: readable as a whole, not in thin strokes.
    add_row("a grey system text", with_colour(light_, QPalette::Text, 0xff666666), black);
    add_row("dark, its white text on the light field", dark_scheme(), black);
    add_row("high contrast black, on the light field", high_contrast_black(), black);
}

// What is drawn over a mandatory field's background, the text and the selection among it.
void SystemPaletteTest::colours_over_a_field() {
    QFETCH(QPalette, system);
    QFETCH(QColor, text);

    // The mandatory background from the rows above, light under every system palette tested here.
    const QColor background(255, 250, 245);
    const QPalette field = readable_over(system, system, background);
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        QCOMPARE(field.color(QPalette::Active, role), text);
    const double selection =
        contrast_ratio(field.color(QPalette::HighlightedText), field.color(QPalette::Highlight));
    // Stricter than the 4.5 that Readings asks of text.
    QVERIFY2(selection >= 7.0, qPrintable(QString::number(selection, 'f', 2)));
}

void SystemPaletteTest::changes_are_followed_data() {
    QTest::addColumn<QPalette>("opened_under");
    QTest::addColumn<QPalette>("changed_to");

    add_row("dark, then high contrast black", dark_scheme(), high_contrast_black());
    // This row and the next change a single role, so an update that looked only at the text or
    // window colours would miss them.
    add_row("only the highlight changes", high_contrast_black(),
            with_colour(high_contrast_black(), QPalette::Highlight, 0xffffd700));
    add_row("only the link colour changes", light_,
            with_colour(light_, QPalette::Link, 0xff00a000));
}

// After a change of the system's palette the windows show the colours that windows opened under
// it show: the open lists' highlight, the fields' selection, the About box's link and the padded
// buttons' faces.
void SystemPaletteTest::changes_are_followed() {
    QFETCH(QPalette, opened_under);
    QFETCH(QPalette, changed_to);

    const auto colours_shown = [this] {
        XMLTemplateExperimentalist& window = *session_.window;
        const auto* list = child<QComboBox>(window, QStringLiteral("state"))->view();
        const auto* field = widget_named(window, QStringLiteral("first_name"));
        const QList<QMessageBox*> boxes = open_boxes();
        const auto* label =
            boxes.isEmpty() ? nullptr
                            : boxes.first()->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        // A button's face as drawn, beside its text.
        const auto face = [&window](const char* name) {
            auto* button = child<QPushButton>(window, QLatin1String(name));
            const QImage image = button->grab().toImage();
            return image.pixelColor(6, image.height() / 2).name();
        };
        return QStringList{list->palette().color(QPalette::Highlight).name(),
                           field->palette().color(QPalette::Highlight).name(),
                           label ? label->palette().color(QPalette::Link).name() : QString(),
                           face("buttonBox"), face("c_lab_btn_1")};
    };

    QApplication::setPalette(changed_to);
    QVERIFY(session_.open());
    session_.window->show_about();
    const QStringList fresh = colours_shown();
    session_.close();

    QApplication::setPalette(opened_under);
    QVERIFY(session_.open());
    session_.window->show_about();
    QApplication::setPalette(changed_to);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 posts the announcement of the change; Qt 5 sends it from within setPalette.
    QApplication::processEvents();
#endif
    QCOMPARE(colours_shown(), fresh);
    close_open_boxes();
}

// Creates the application and runs the tests. The moc file is included because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(SystemPaletteTest)
#include "system_palette_test.moc"
