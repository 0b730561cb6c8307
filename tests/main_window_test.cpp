/*
 * Tests the main window through its widgets: texts, styles, focus order, the about box, lab
 * buttons, the fit to small screens and what pasting does to the fields. QtTest calls init() to
 * open a window in the shared session, runs one test or one data row on it, then calls cleanup()
 * to close it. Tests find widgets by object name and act on them with the support helpers. The
 * expected geometry is worked out from one frame, windows_frame, so a change to its margins
 * changes the numbers in the fitting tests.
 */
#include "app/main_window.h"
#include "about_settings.h"
#include "app/program_setup.h"
#include "app/screen_fit.h"
#include "labs/lab_slots.h"
#include "window_parts/typed_text.h"
#include "window_test_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace {

// Object names of the form's fields, of three widget kinds: line edits, the text edit
// comments_contact and the combo box state. Code that walks this list has to tell the kinds apart.
const QStringList data_fields = {"first_name",   "family_name",      "state",       "email",
                                 "phone",        "comments_contact", "ORCID",       "ISNI",
                                 "ResearcherID", "ScopusAuthorID",   "link_name_1", "link_url_1",
                                 "link_name_2",  "link_url_2",       "link_name_3", "link_url_3",
                                 "link_name_4",  "link_url_4"};

// The digit at the end of a name is the slot its lab is stored in: c_lab_btn_2 fills slot 2 of
// labs_current_data_array, while p_ buttons belong to the previous labs. The order matters as
// well, since button_captions() returns its texts in it.
const QStringList lab_buttons = {"c_lab_btn_1", "c_lab_btn_2", "c_lab_btn_3", "c_lab_btn_4",
                                 "p_lab_btn_1", "p_lab_btn_2", "p_lab_btn_3", "p_lab_btn_4",
                                 "p_lab_btn_5", "p_lab_btn_6"};

// Reads the texts in the order of lab_buttons, so the result can be compared position by position
// with a list of expected captions.
QStringList button_captions(const QWidget& window) {
    QStringList captions;
    for (const QString& name : lab_buttons)
        captions << child<QPushButton>(window, name)->text();
    return captions;
}

// One-line fields whose line breaks become blanks, and the addresses, whose breaks are removed.
const QStringList blank_joined_fields = {
    "first_name",     "family_name", "phone",       "ORCID",       "ISNI",       "ResearcherID",
    "ScopusAuthorID", "link_name_1", "link_name_2", "link_name_3", "link_name_4"};
// Together with blank_joined_fields this covers the 16 line edits of data_fields, 11 there and 5
// here. A new one-line field belongs in exactly one of the two lists, according to what should
// become of its line breaks.
const QStringList address_fields = {"email", "link_url_1", "link_url_2", "link_url_3",
                                    "link_url_4"};

// A Windows frame: the title bar above, thin borders round the rest.
const QMargins windows_frame(8, 31, 8, 8);

// Measures a window of its own, because QtTest calls a _data function before init(), when the
// session has no window open for it. The size is asked for and not written down as a number, since
// it depends on the fonts and the style of the machine.
QSize layout_minimum() {
    const XMLTemplateExperimentalist window;
    return window.minimumSizeHint();
}

// Finds the item by its position, not by its text: the menu bar must hold one menu and that menu
// one entry. Anything else, a separator included, gives null, so callers check the result before
// they use it.
QAction* about_action(const QMainWindow& window) {
    const QList<QAction*> menus = window.menuBar()->actions();
    if (menus.size() != 1 || menus.first()->menu() == nullptr)
        return nullptr;
    const QList<QAction*> items = menus.first()->menu()->actions();
    return items.size() == 1 ? items.first() : nullptr;
}

}  // namespace

// QtTest finds the tests as private slots and runs them in the order of their declaration. A slot
// whose name ends in _data supplies the rows for the slot of the same name without the ending, so
// the two have to be renamed together.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { quiet_offscreen_warnings(); }
    void init();
    void cleanup();

    void title_size_and_title_bar();
    void windows_carry_the_program_icon();
    void tabs_open_on_info();
    void fields_start_empty();
    void field_styles_data();
    void field_styles();
    void buttons_are_padded_data();
    void buttons_are_padded();
    void state_items();
    void tab_order();
    void label_buddies_data();
    void label_buddies();
    void help_menu_and_status_tip();
    void about_box();
    void comments_overwrite_what_follows_the_cursor();
    void lab_buttons_keep_their_captions();
    void fitted_geometry_data();
    void fitted_geometry();
    void fits_into_small_screens_data();
    void fits_into_small_screens();
    void focus_ring_stays_inside_a_scrolling_page_data();
    void focus_ring_stays_inside_a_scrolling_page();
    void pages_that_scroll_keep_the_tab_shown_data();
    void pages_that_scroll_keep_the_tab_shown();
    void a_window_that_fits_is_left_where_the_desktop_puts_it_data();
    void a_window_that_fits_is_left_where_the_desktop_puts_it();
    void line_breaks_leave_one_line_data();
    void line_breaks_leave_one_line();
    void every_one_line_field_holds_one_line();
    void rich_paste_arrives_as_plain_text();

private:
    // Holds the window under test. The window is there only between init() and cleanup(), so _data
    // functions must not reach for it.
    WindowSession session_;
};

// Runs before each test function and again before each data row. If the check fails, QtTest skips
// the test itself, so the tests can use session_.window without testing it first.
void MainWindowTest::init() {
    QVERIFY(session_.open());
}

// Runs after a failed test too: a failed QCOMPARE or QVERIFY only returns from the test function,
// which may leave an editor, a message box or a menu behind.
void MainWindowTest::cleanup() {
    session_.close();
}

void MainWindowTest::title_size_and_title_bar() {
    QCOMPARE(session_.window->windowTitle(),
             QStringLiteral("ORVANE Experimentalist XML template v1.2"));
    QCOMPARE(session_.window->size(), QSize(510, 709));
    QCOMPARE(session_.window->windowType(), Qt::Window);
    // Works as a mask: of these five hints only minimize and close may be set. Other flags, which
    // the platform or Qt may add, are left out of the comparison.
    const Qt::WindowFlags title_bar_buttons =
        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
        Qt::WindowContextHelpButtonHint | Qt::WindowFullscreenButtonHint;
    QCOMPARE(session_.window->windowFlags() & title_bar_buttons,
             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

void MainWindowTest::windows_carry_the_program_icon() {
    present_as_desktop_program();
    // A size whose embedded file is missing or unreadable is left out of the icon, and a larger
    // one would be scaled down in its place.
    QCOMPARE(session_.window->windowIcon().availableSizes(),
             QList<QSize>({{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("orvane-experimentalist"));
}

void MainWindowTest::tabs_open_on_info() {
    const auto* tabs = child<QTabWidget>(*session_.window, "tabWidget");
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    QCOMPARE(texts, QStringList({"1 Info", "2 Idents", "3 Links", "4 Current", "5 Previous"}));
    QCOMPARE(tabs->currentIndex(), 0);
}

// The combo box matches neither cast in the loop and is passed over there; it cannot be empty, so
// its starting value is checked on its own at the end.
void MainWindowTest::fields_start_empty() {
    for (const QString& name : data_fields) {
        const QWidget* field = widget_named(*session_.window, name);
        if (const auto* line = qobject_cast<const QLineEdit*>(field))
            QVERIFY2(line->text().isEmpty(), qPrintable(name));
        else if (const auto* edit = qobject_cast<const QTextEdit*>(field))
            QVERIFY2(edit->toPlainText().isEmpty(), qPrintable(name));
    }
    QCOMPARE(child<QComboBox>(*session_.window, "state")->currentText(), QStringLiteral("active"));
}

// Gives each name in data_fields one row. The style sheets are compared as whole strings, and the
// widget class is part of them, so a field that changes its class needs a different argument here.
void MainWindowTest::field_styles_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("style_sheet");

    QTest::newRow("first_name") << "first_name" << mandatory("QLineEdit");
    QTest::newRow("family_name") << "family_name" << mandatory("QLineEdit");
    QTest::newRow("state") << "state" << mandatory("QComboBox");
    QTest::newRow("email") << "email" << recommended("QLineEdit");
    QTest::newRow("ORCID") << "ORCID" << recommended("QLineEdit");
    QTest::newRow("phone") << "phone" << optional("QLineEdit");
    QTest::newRow("comments_contact") << "comments_contact" << optional("QTextEdit");
    for (const char* name :
         {"ISNI", "ResearcherID", "ScopusAuthorID", "link_name_1", "link_url_1", "link_name_2",
          "link_url_2", "link_name_3", "link_url_3", "link_name_4", "link_url_4"})
        QTest::newRow(name) << name << optional("QLineEdit");
}

void MainWindowTest::field_styles() {
    QFETCH(QString, field);
    QFETCH(QString, style_sheet);
    QCOMPARE(widget_named(*session_.window, field)->styleSheet(), style_sheet);
}

void MainWindowTest::buttons_are_padded_data() {
    QTest::addColumn<QString>("button");
    // Despite its name, buttonBox is a single QPushButton and is fetched as one, so it can share
    // the test with the lab buttons.
    for (const QString& name : lab_buttons + QStringList{"buttonBox"})
        QTest::newRow(qPrintable(name)) << name;
}

void MainWindowTest::buttons_are_padded() {
    QFETCH(QString, button);
    QCOMPARE(child<QPushButton>(*session_.window, button)->styleSheet(),
             QStringLiteral("QPushButton{padding: 5px}"));
}

void MainWindowTest::state_items() {
    const auto* state = child<QComboBox>(*session_.window, "state");
    QStringList items;
    for (int i = 0; i < state->count(); ++i)
        items << state->itemText(i);
    QCOMPARE(items, QStringList({"active", "inactive", "retired", "deceased"}));
    QCOMPARE(state->currentIndex(), 0);
    QVERIFY(!state->isEditable());
}

void MainWindowTest::tab_order() {
    const QStringList expected = {
        "tabWidget",      "first_name",       "family_name", "state",       "email",
        "phone",          "comments_contact", "ORCID",       "ISNI",        "ResearcherID",
        "ScopusAuthorID", "link_name_1",      "link_url_1",  "link_name_2", "link_url_2",
        "link_name_3",    "link_url_3",       "link_name_4", "link_url_4",  "c_lab_btn_1",
        "c_lab_btn_2",    "c_lab_btn_3",      "c_lab_btn_4", "p_lab_btn_1", "p_lab_btn_2",
        "p_lab_btn_3",    "p_lab_btn_4",      "p_lab_btn_5", "p_lab_btn_6", "buttonBox"};
    // The chain also runs through labels, pages and inner widgets; only the named stops count.
    QWidget* const start = widget_named(*session_.window, "tabWidget");
    QStringList order;
    QWidget* widget = start;
    // The focus chain is a ring, so the walk ends when it is back at its start. The condition
    // stands at the end because the widget first looked at is the start itself; tested at the top,
    // it would stop the loop before the first step. A name is recorded only the first time it is
    // met.
    do {
        if (expected.contains(widget->objectName()) && !order.contains(widget->objectName()))
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != start);
    QCOMPARE(order, expected);
}

void MainWindowTest::label_buddies_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("buddy");

    const std::pair<const char*, const char*> buddies[] = {
        {"label_29", "first_name"},
        {"label_26", "family_name"},
        {"label", "state"},
        {"label_20", "email"},
        {"label_27", "phone"},
        {"label_30", "comments_contact"},
        {"label_ORCIDE_2", "ORCID"},
        {"label_ISNI_2", "ISNI"},
        {"label_ResearcherID_2", "ResearcherID"},
        {"label_ScopusAuthorID_2", "ScopusAuthorID"},
        {"label_34", "link_name_1"},
        {"label_35", "link_url_1"},
        {"label_37", "link_name_2"},
        {"label_38", "link_url_2"},
        {"label_40", "link_name_3"},
        {"label_41", "link_url_3"},
        {"label_43", "link_name_4"},
        {"label_44", "link_url_4"}};
    for (const auto& [label, buddy] : buddies)
        QTest::newRow(label) << label << buddy;
}

void MainWindowTest::label_buddies() {
    QFETCH(QString, label);
    QFETCH(QString, buddy);
    const QWidget* target = child<QLabel>(*session_.window, label)->buddy();
    // A label without a buddy gives null; stopping here keeps the next line from dereferencing it.
    QVERIFY(target != nullptr);
    QCOMPARE(target->objectName(), buddy);
}

void MainWindowTest::help_menu_and_status_tip() {
    const QList<QAction*> menus = session_.window->menuBar()->actions();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus.first()->text(), QStringLiteral("&Help"));
    QAction* about = about_action(*session_.window);
    QVERIFY(about != nullptr);
    QCOMPARE(about->text(), QStringLiteral("&About"));
    QCOMPARE(about->statusTip(), QStringLiteral("About The App"));

    // What the pointer resting on the item does: it becomes the open menu's active item.
    QMenu* help = session_.window->menuBar()->actions().first()->menu();
    // The menu is opened first so that making the item active acts as hovering does. It is hidden
    // again at the end, because an open popup would go on grabbing mouse and keyboard input.
    help->popup(session_.window->mapToGlobal(QPoint(0, 0)));
    help->setActiveAction(about);
    QCOMPARE(session_.window->statusBar()->currentMessage(), QStringLiteral("About The App"));
    help->hide();
}

void MainWindowTest::about_box() {
    QAction* about = about_action(*session_.window);
    QVERIFY(about != nullptr);
    about->trigger();

    const QList<QMessageBox*> boxes = open_boxes();
    QCOMPARE(boxes.size(), 1);
    const QMessageBox* box = boxes.first();
    QCOMPARE(box->windowTitle(), QStringLiteral("Info"));
    QCOMPARE(box->icon(), QMessageBox::Information);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
    // With AutoText the box decides for itself whether its text is rich, by Qt::mightBeRichText.
    // The two checks together show that the markup is rendered and not printed as tags.
    QCOMPARE(box->textFormat(), Qt::AutoText);
    QVERIFY(Qt::mightBeRichText(box->text()));
    QCOMPARE(box->parentWidget(), session_.window.get());
    // Shown without waiting, yet the main window takes no input until it is closed.
    QCOMPARE(QApplication::activeModalWidget(), box);

    // Parses the box's text into a document of its own, so that paragraphs, bold type and links
    // can be read as structure and not searched for in the HTML source.
    QTextDocument text;
    text.setHtml(box->text());
    const QTextBlock first = text.firstBlock();
    QCOMPARE(first.text(), QStringLiteral("Tovrin v1.2"));
    // A fragment is a run of text in one format. The first must be the bold name alone; the one
    // after it, with the version, must be back at normal weight.
    const QTextFragment name = first.begin().fragment();
    QCOMPARE(name.text(), QStringLiteral("Tovrin"));
    QCOMPARE(name.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE((++first.begin()).fragment().charFormat().fontWeight(), int(QFont::Normal));

    // Every paragraph, with the values fixed when the program was built.
    using namespace about_settings;
    // The licence is HTML too, so it goes through the same parser to give comparable text. It
    // takes one entry in the list, so it must stay a single paragraph: a second one would add a
    // block to the box and shift those that follow.
    QTextDocument licence_text;
    licence_text.setHtml(QString::fromUtf8(licence));
    const QStringList paragraphs = {
        "Tovrin v1.2",
        licence_text.toPlainText(),
        QStringLiteral("%1 (program code and more information)").arg(repository_text),
        QStringLiteral("Created by %1 (%2)").arg(author_name, author_contact),
        QStringLiteral("Scientific base by %1, %2 (%3)")
            .arg(advisor_name, advisor_institute, advisor_contact),
        QStringLiteral("For any questions and bug reports, please, mail at %1").arg(bug_address),
        "In case of a bug, please report it and specify your operating system, provide a detailed "
        "description of the problem with screenshots and the files used and produced, if "
        "possible. Your contribution matters to make it better!"};
    QStringList shown;
    for (QTextBlock block = first; block.isValid(); block = block.next())
        shown << block.text();
    QCOMPARE(shown, paragraphs);
    // Blocks count from 0, so 2 is the third paragraph, the one on the repository. Its first
    // fragment is the link, and ends where the plain text in brackets begins.
    const QTextFragment link = text.findBlockByNumber(2).begin().fragment();
    QCOMPARE(link.text(), QString::fromUtf8(repository_text));
    QCOMPARE(link.charFormat().anchorHref(), QString::fromUtf8(repository_url));
}

// Typing replaces characters instead of pushing them along: with the cursor before "abcd", typing
// "XY" takes the place of "ab" and leaves "XYcd".
void MainWindowTest::comments_overwrite_what_follows_the_cursor() {
    auto* comments = child<QTextEdit>(*session_.window, "comments_contact");
    type_text(comments, QStringLiteral("abcd"));
    comments->moveCursor(QTextCursor::Start);
    type_text(comments, QStringLiteral("XY"));
    QCOMPARE(comments->toPlainText(), QStringLiteral("XYcd"));
}

void MainWindowTest::lab_buttons_keep_their_captions() {
    const QStringList captions = {"Your main current laboratory",
                                  "Current Lab 2",
                                  "Current Lab 3",
                                  "Current Lab 4",
                                  "Previous Lab 1",
                                  "Previous Lab 2",
                                  "Previous Lab 3",
                                  "Previous Lab 4",
                                  "Previous Lab 5",
                                  "Previous Lab 6"};
    QCOMPARE(button_captions(*session_.window), captions);

    // One input serves both kinds of editor. The later checks look at slot 2 as well as the
    // captions: a caption that stays the same proves something only if the lab was really stored,
    // and later really cleared.
    const LabInput lab{"LPS", 1, QDate(2015, 3, 1), QDate(2019, 6, 30), {}};
    QVERIFY(enter_lab(*session_.window, "c_lab_btn_2", lab));
    QVERIFY(enter_lab(*session_.window, "p_lab_btn_6", lab));
    QVERIFY(!labs_current_data_array.is_empty(2));
    QCOMPARE(button_captions(*session_.window), captions);

    QVERIFY(work_editor(*session_.window, "c_lab_btn_2", [](QDialog& editor) {
        // The answer is set up before the click, since clearing asks for confirmation while the
        // click is still being handled.
        const QuestionScript questions({Answer::yes});
        EditorWidgets::of(editor).clear->click();
    }));
    QVERIFY(labs_current_data_array.is_empty(2));
    QCOMPARE(button_captions(*session_.window), captions);
}

void MainWindowTest::fitted_geometry_data() {
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("fitted");  // null where the window is left to the window system

    // The frame adds 8 + 8 to the width and 31 + 8 to the height, so this window takes up 526 x
    // 748 and fits into 1536 x 824. A null rectangle is expected for it.
    add_row("fits", QRect(100, 50, 510, 709), QSize(300, 676), QRect(0, 0, 1536, 824), QRect());
    // Before it is shown, a window stands at (0, 0) whatever the window system will choose.
    add_row("fits below a top bar", QRect(0, 0, 510, 709), QSize(300, 676),
            QRect(0, 32, 1920, 1048), QRect());
    add_row("fits beside a panel on the left", QRect(0, 0, 510, 709), QSize(300, 676),
            QRect(48, 0, 1872, 1080), QRect());
    // The height left for the contents is 720 - 31 - 8 = 681, and the top moves to 31 so that the
    // title bar begins at the area's edge. The x of 100 already fits and is kept.
    add_row("too tall: as tall as the area, inside it", QRect(100, 50, 510, 709), QSize(300, 676),
            QRect(0, 0, 1280, 720), QRect(100, 31, 510, 681));
    // The right border must end at 1920, so the contents begin at 1920 - 8 - 510 = 1402.
    add_row("too tall and past the right edge: moved in", QRect(1500, 50, 510, 709),
            QSize(300, 676), QRect(0, 0, 1920, 720), QRect(1402, 31, 510, 681));
    // Only 540 - 39 = 501 pixels are free, less than the minimum of 676. The minimum wins and the
    // window runs out at the bottom, while its top stays at 31.
    add_row("the minimum is taller than the area: the title bar stays on it",
            QRect(100, 50, 510, 709), QSize(300, 676), QRect(0, 0, 960, 540),
            QRect(100, 31, 510, 676));
    // The area does not begin at the origin, so its own corner counts: x is 1920 + 8 = 1928 and y
    // is 40 + 31 = 71.
    add_row("a second screen with a bar at its top", QRect(0, 0, 510, 709), QSize(300, 676),
            QRect(1920, 40, 1280, 720), QRect(1928, 71, 510, 681));
    add_row("too wide and too tall", QRect(0, 0, 510, 709), QSize(300, 400), QRect(0, 0, 480, 640),
            QRect(8, 31, 464, 601));
}

void MainWindowTest::fitted_geometry() {
    QFETCH(QRect, geometry);
    QFETCH(QSize, minimum);
    QFETCH(QRect, available);
    QFETCH(QRect, fitted);
    // The leading :: is needed because inside the class the plain name means this test slot. The
    // function returns an optional; having no value becomes the null rectangle that the rows use
    // for a window left alone.
    QCOMPARE(::fitted_geometry(geometry, windows_frame, minimum, available).value_or(QRect()),
             fitted);
}

void MainWindowTest::fits_into_small_screens_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("pages_scroll");

    // 728 - 39 = 689: the window shrinks by 20 pixels, and the pages still need no scrolling.
    add_row("a little short", QRect(0, 0, 1280, 728), QSize(510, 689), false);
    // A 1920 x 1080 screen at 200 %, its taskbar at the foot.
    add_row("shorter than the layout's minimum", QRect(0, 0, 960, 520), QSize(510, 481), true);

    // The band where the layout's minimum fits the area but not with the frame around it.
    const QSize minimum = layout_minimum();
    const int frame = windows_frame.top() + windows_frame.bottom();
    // The rows from here on sit on both sides of the limit. When the area is exactly the minimum
    // plus 39 high, the window gets its minimum and the pages stay as they are; one pixel less and
    // they must scroll.
    add_row("the minimum and the frame, exactly", QRect(0, 0, 1280, minimum.height() + frame),
            QSize(510, minimum.height()), false);
    add_row("a pixel short of the minimum and the frame",
            QRect(0, 0, 1280, minimum.height() + frame - 1), QSize(510, minimum.height() - 1),
            true);
    add_row("the minimum without the frame, exactly", QRect(0, 0, 1280, minimum.height()),
            QSize(510, minimum.height() - frame), true);
    add_row("a pixel short of the minimum", QRect(0, 0, 1280, minimum.height() - 1),
            QSize(510, minimum.height() - frame - 1), true);

    // The same band across, on a screen tall enough for the whole window.
    const int sides = windows_frame.left() + windows_frame.right();
    // The width has its own limit, the minimum plus 8 + 8. The area is 1080 high, so the height
    // stays 709 and the width alone decides whether the pages scroll.
    add_row("the minimum width and the side borders, exactly",
            QRect(0, 0, minimum.width() + sides, 1080), QSize(minimum.width(), 709), false);
    add_row("a pixel narrower than the minimum width and the side borders",
            QRect(0, 0, minimum.width() + sides - 1, 1080), QSize(minimum.width() - 1, 709), true);
}

// On a screen too small for it, the window is fitted with everything still in it: the Generate
// button in sight and each field reachable in the form's order.
void MainWindowTest::fits_into_small_screens() {
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    QFETCH(bool, pages_scroll);
    QMainWindow& window = *session_.window;
    // Taken before the fitting, because putting pages into scroll areas gives them new parents,
    // which can change the focus order. It is compared with the chain afterwards.
    const QStringList chain = focus_chain_names(window);

    fit_into_area(window, available, windows_frame);
    // Lets the event loop deliver the resize and layout events; the sizes and positions read below
    // would otherwise be out of date.
    QTest::qWait(50);
    QVERIFY(available.contains(window.geometry().marginsAdded(windows_frame)));
    QCOMPARE(window.size(), size);
    const auto* generate = child<QPushButton>(window, "buttonBox");
    QVERIFY(window.rect().contains(QRect(generate->mapTo(&window, QPoint()), generate->size())));
    QCOMPARE(focus_chain_names(window), chain);

    const auto* tabs = child<QTabWidget>(window, "tabWidget");
    // A page that scrolls shows itself by its type: the tab then holds a QScrollArea in place of
    // the page.
    QCOMPARE(qobject_cast<QScrollArea*>(tabs->widget(0)) != nullptr, pages_scroll);
    if (pages_scroll) {
        // A field below the fold comes into view when it gets the focus.
        window.activateWindow();
        // setFocus() takes effect only in the active window, so the test waits for the activation
        // before it moves the focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* phone = child<QLineEdit>(window, "phone");
        phone->setFocus();
        const QWidget* viewport = qobject_cast<QScrollArea*>(tabs->widget(0))->viewport();
        QVERIFY(viewport->rect().contains(QRect(phone->mapTo(viewport, QPoint()), phone->size())));
    }
}

void MainWindowTest::focus_ring_stays_inside_a_scrolling_page_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("wholly_out");
    add_row("a field partly below the page's visible part", "comments_contact", false);
    add_row("a field wholly above it", "first_name", true);
}

// A field taller than the room left for it stands partly out of its page, or a scrolled page
// hides it whole; its ring must not be drawn across what lies outside the page.
void MainWindowTest::focus_ring_stays_inside_a_scrolling_page() {
    QFETCH(QString, field);
    QFETCH(bool, wholly_out);
    QMainWindow& window = *session_.window;
    fit_into_area(window, QRect(0, 0, 960, 520), windows_frame);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* scroller =
        qobject_cast<QScrollArea*>(child<QTabWidget>(window, "tabWidget")->currentWidget());
    QVERIFY(scroller != nullptr);
    QWidget* shown = widget_named(window, field);
    // Focus comes before scrolling. Taking it can bring the field into view, which would undo a
    // scroll position set earlier.
    shown->setFocus();
    const QWidget* viewport = scroller->viewport();
    const int top_in_page = shown->mapTo(scroller->widget(), QPoint()).y();
    QScrollBar* bar = scroller->verticalScrollBar();
    if (wholly_out) {
        // The ring's reach lies a few pixels around the field; the field stands well past it.
        bar->setValue(bar->maximum());
        QVERIFY2(shown->mapTo(viewport, QPoint()).y() + shown->height() < -8,
                 "the field stands wholly above the page's visible part");
    } else {
        // Puts the middle of the field on the lower edge of the visible part. With a field 100
        // high at 200 and a viewport of 180, the bar goes to 70 and the field runs from 130 to
        // 230, cut at 180. The bar limits values to its range, so the position is checked
        // afterwards.
        bar->setValue(top_in_page + shown->height() / 2 - viewport->height());
        const int top = shown->mapTo(viewport, QPoint()).y();
        QVERIFY2(top < viewport->height() && top + shown->height() > viewport->height(),
                 "the field stands partly below the page's visible part");
    }

    const QImage focused = window.grab().toImage();
    // Nothing but the focus changes between the two pictures, so the pixels that differ are those
    // drawn for it.
    shown->clearFocus();
    const QImage unfocused = window.grab().toImage();
    const qreal scale = focused.devicePixelRatio();
    const QRect visible(viewport->mapTo(&window, QPoint()), viewport->size());
    int inside = 0;
    QStringList outside;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.pixel(x, y) == unfocused.pixel(x, y))
                continue;
            // Image pixels are physical and the visible rectangle is logical, hence the division:
            // at a ratio of 2, pixel (101, 51) is tested as (50, 25). Up to five stray pixels are
            // kept, enough for the failure message.
            if (visible.contains(QPoint(int(x / scale), int(y / scale))))
                ++inside;
            else if (outside.size() < 5)
                outside << QStringLiteral("(%1, %2)").arg(x).arg(y);
        }
    }
    // Guards against a test that passes because no ring was drawn at all. A field wholly out of
    // sight may have none, so it is exempt.
    QVERIFY2(wholly_out || inside > 0, "the ring is drawn where the field shows");
    QVERIFY2(outside.isEmpty(), qPrintable("ring pixels outside the page: " + outside.join(' ')));
}

void MainWindowTest::pages_that_scroll_keep_the_tab_shown_data() {
    QTest::addColumn<int>("tab");
    add_row("the first, as at start", 0);
    // Tabs count from 0, so 4 is the fifth, "5 Previous".
    add_row("the last", 4);
}

// Moving the pages into scroll areas takes each out of the tab widget for a moment.
void MainWindowTest::pages_that_scroll_keep_the_tab_shown() {
    QFETCH(int, tab);
    auto* tabs = child<QTabWidget>(*session_.window, "tabWidget");
    tabs->setCurrentIndex(tab);
    fit_into_area(*session_.window, QRect(0, 0, 960, 520), windows_frame);
    QVERIFY(qobject_cast<QScrollArea*>(tabs->currentWidget()) != nullptr);
    QCOMPARE(tabs->currentIndex(), tab);
}

void MainWindowTest::a_window_that_fits_is_left_where_the_desktop_puts_it_data() {
    QTest::addColumn<QRect>("available");
    add_row("below a top bar", QRect(0, 32, 1920, 1048));
    add_row("beside a panel on the left", QRect(48, 0, 1872, 1080));
}

// A window that the program moves counts as placed by it, and the window manager no longer
// chooses where it opens.
void MainWindowTest::a_window_that_fits_is_left_where_the_desktop_puts_it() {
    QFETCH(QRect, available);
    QMainWindow& window = *session_.window;
    const QRect placed = window.geometry();
    // Qt sets WA_Moved when a program positions a window. It has to be clear beforehand, or the
    // same check after the fitting would say nothing about fit_into_area().
    QVERIFY(!window.testAttribute(Qt::WA_Moved));
    fit_into_area(window, available, windows_frame);
    QCOMPARE(window.geometry(), placed);
    QVERIFY(!window.testAttribute(Qt::WA_Moved));
}

void MainWindowTest::line_breaks_leave_one_line_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("way");     // paste, drop or input method
    QTest::addColumn<QString>("before");  // the cursor stands after its first character
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursor");

    add_row("line feed, pasted", "first_name", "paste", "", "Zoë\nDurand", "Zoë Durand", 10);
    // CR LF counts as one break and gives one blank. The four characters " 33 " go in after the
    // "+", which moves the cursor from 1 to 5.
    add_row("CR LF in the middle of a text", "phone", "paste", "+1", "\r\n33\r\n", "+ 33 1", 5);
    add_row("carriage return", "family_name", "paste", "", "a\rb", "a b", 3);
    add_row("line separator", "ORCID", "paste", "", "a\u2028b", "a b", 3);
    add_row("paragraph separator", "link_name_2", "paste", "", "a\u2029b", "a b", 3);
    add_row("next line", "link_name_4", "paste", "", "a\u0085b", "a b", 3);
    // Two line feeds are two breaks and give two blanks; runs are not merged.
    add_row("each break of a blank line", "family_name", "paste", "", "a\n\nb", "a  b", 4);
    add_row("tabs and other characters stay", "ISNI", "paste", "", "a\tb\u000Bc\u00A0d",
            "a\tb\u000Bc\u00A0d", 7);
    add_row("dropped", "ScopusAuthorID", "drop", "", "1\r\n2\n", "1 2 ", 4);
    add_row("committed by an input method", "ResearcherID", "input method", "", "a\nb", "a b", 3);

    // A wrapped address is one address.
    add_row("e-mail wrapped at a line feed", "email", "paste", "", "ana.smith@\nexample.org",
            "ana.smith@example.org", 21);
    add_row("e-mail wrapped at CR LF, into a text", "email", "paste", "ax", "smith@\r\nexample.org",
            "asmith@example.orgx", 18);
    add_row("web address wrapped at a line separator", "link_url_3", "paste", "",
            "https://example.org/\u2028very/long/page", "https://example.org/very/long/page", 34);
    add_row("web address, dropped with breaks at its ends", "link_url_1", "drop", "",
            "\r\nhttps://example.org/a\r\nb\n", "https://example.org/ab", 22);
    add_row("the address's blanks and tabs stay", "link_url_4", "paste", "", "a b\tc\rd", "a b\tcd",
            6);
    add_row("e-mail, committed by an input method", "email", "input method", "", "a@\nb", "a@b", 3);
}

void MainWindowTest::line_breaks_leave_one_line() {
    QFETCH(QString, field);
    QFETCH(QString, way);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(int, cursor);

    auto* line = child<QLineEdit>(*session_.window, field);
    line->setText(before);
    // setText() leaves the cursor at the end, so it is moved afterwards. After the first
    // character, rather than at either end, the insertion also shows that the text on both sides
    // survives.
    line->setCursorPosition(before.isEmpty() ? 0 : 1);
    if (way == QLatin1String("paste")) {
        paste_text(line, text);
    } else if (way == QLatin1String("drop")) {
        drop_text(line, text);
    } else {
        // A way that is neither paste nor drop ends up here, so a misspelt one in a row would be
        // tested as an input method. sendEvent() delivers the commit at once, and the text can be
        // read straight after.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(line, &commit);
    }
    QCOMPARE(line->text(), after);
    QCOMPARE(line->cursorPosition(), cursor);
}

void MainWindowTest::every_one_line_field_holds_one_line() {
    // Returns the text and leaves the checking to the caller: QVERIFY2 returns without a value on
    // failure, which a lambda that yields a string cannot do.
    const auto pasted_into = [this](const QString& name) {
        auto* line = child<QLineEdit>(*session_.window, name);
        paste_text(line, QStringLiteral("a\nb"));
        return line->text();
    };
    for (const QString& name : blank_joined_fields)
        QVERIFY2(pasted_into(name) == QLatin1String("a b"), qPrintable(name));
    for (const QString& name : address_fields)
        QVERIFY2(pasted_into(name) == QLatin1String("ab"), qPrintable(name));
    // The counterpart: the text edit has several lines, so the break must survive there.
    auto* comments = child<QTextEdit>(*session_.window, "comments_contact");
    paste_text(comments, QStringLiteral("a\nb"));
    QCOMPARE(comments->toPlainText(), QStringLiteral("a\nb"));
}

// Bold, a bulleted list and a picture would show in the field but are not in its plain text;
// the picture would reach the file as U+FFFC.
void MainWindowTest::rich_paste_arrives_as_plain_text() {
    auto* comments = child<QTextEdit>(*session_.window, "comments_contact");
    // The bullet is a character in the plain version only; in the rich one it is a list marker,
    // which is not part of a document's text. Finding it in the field shows which of the two was
    // pasted.
    const QString plain = QStringLiteral("Volcano team\n• Etna\nmap: here");
    paste_rich_text(comments,
                    "<p><b>Volcano</b> team</p><ul><li>Etna</li></ul>"
                    "<p>map: <img src=\"map.png\"> here</p>",
                    plain);
    QCOMPARE(typed_plain_text(*comments), plain);
    QVERIFY(!comments->document()->toHtml().contains(QLatin1String("<img")));
}

// Creates the QApplication and runs the slots. The moc file is included below because the Q_OBJECT
// class is defined in a source file; without it the class's meta-object would be missing at link
// time.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
