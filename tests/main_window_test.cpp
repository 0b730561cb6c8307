#include "app/main_window.h"
#include "about_settings.h"
#include "app/program_setup.h"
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
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace {

const QStringList data_fields = {"first_name",   "family_name",      "state",       "email",
                                 "phone",        "comments_contact", "ORCID",       "ISNI",
                                 "ResearcherID", "ScopusAuthorID",   "link_name_1", "link_url_1",
                                 "link_name_2",  "link_url_2",       "link_name_3", "link_url_3",
                                 "link_name_4",  "link_url_4"};

const QStringList lab_buttons = {"c_lab_btn_1", "c_lab_btn_2", "c_lab_btn_3", "c_lab_btn_4",
                                 "p_lab_btn_1", "p_lab_btn_2", "p_lab_btn_3", "p_lab_btn_4",
                                 "p_lab_btn_5", "p_lab_btn_6"};

QStringList button_captions(const QWidget& window) {
    QStringList captions;
    for (const QString& name : lab_buttons)
        captions << child<QPushButton>(window, name)->text();
    return captions;
}

const QStringList one_line_fields = {"first_name",  "family_name", "email",        "phone",
                                     "ORCID",       "ISNI",        "ResearcherID", "ScopusAuthorID",
                                     "link_name_1", "link_url_1",  "link_name_2",  "link_url_2",
                                     "link_name_3", "link_url_3",  "link_name_4",  "link_url_4"};

QAction* about_action(const QMainWindow& window) {
    const QList<QAction*> menus = window.menuBar()->actions();
    if (menus.size() != 1 || menus.first()->menu() == nullptr)
        return nullptr;
    const QList<QAction*> items = menus.first()->menu()->actions();
    return items.size() == 1 ? items.first() : nullptr;
}

}  // namespace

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
    void line_breaks_become_blanks_data();
    void line_breaks_become_blanks();
    void every_one_line_field_holds_one_line();
    void rich_paste_arrives_as_plain_text();

private:
    WindowSession session_;
};

void MainWindowTest::init() {
    QVERIFY(session_.open());
}

void MainWindowTest::cleanup() {
    session_.close();
}

void MainWindowTest::title_size_and_title_bar() {
    QCOMPARE(session_.window->windowTitle(),
             QStringLiteral("ORVANE Experimentalist XML template v1.2"));
    QCOMPARE(session_.window->size(), QSize(510, 709));
    QCOMPARE(session_.window->windowType(), Qt::Window);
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
    QCOMPARE(box->textFormat(), Qt::AutoText);
    QVERIFY(Qt::mightBeRichText(box->text()));
    QCOMPARE(box->parentWidget(), session_.window.get());
    // Shown without waiting, yet the main window takes no input until it is closed.
    QCOMPARE(QApplication::activeModalWidget(), box);

    QTextDocument text;
    text.setHtml(box->text());
    const QTextBlock first = text.firstBlock();
    QCOMPARE(first.text(), QStringLiteral("Tovrin v1.2"));
    const QTextFragment name = first.begin().fragment();
    QCOMPARE(name.text(), QStringLiteral("Tovrin"));
    QCOMPARE(name.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE((++first.begin()).fragment().charFormat().fontWeight(), int(QFont::Normal));

    // Every paragraph, with the values fixed when the program was built.
    using namespace about_settings;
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
    const QTextFragment link = text.findBlockByNumber(2).begin().fragment();
    QCOMPARE(link.text(), QString::fromUtf8(repository_text));
    QCOMPARE(link.charFormat().anchorHref(), QString::fromUtf8(repository_url));
}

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

    const LabInput lab{"LPS", 1, QDate(2015, 3, 1), QDate(2019, 6, 30), {}};
    QVERIFY(enter_lab(*session_.window, "c_lab_btn_2", lab));
    QVERIFY(enter_lab(*session_.window, "p_lab_btn_6", lab));
    QVERIFY(!labs_current_data_array.is_empty(2));
    QCOMPARE(button_captions(*session_.window), captions);

    QVERIFY(work_editor(*session_.window, "c_lab_btn_2", [](QDialog& editor) {
        const QuestionScript questions({Answer::yes});
        EditorWidgets::of(editor).clear->click();
    }));
    QVERIFY(labs_current_data_array.is_empty(2));
    QCOMPARE(button_captions(*session_.window), captions);
}

void MainWindowTest::line_breaks_become_blanks_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("way");     // paste, drop or input method
    QTest::addColumn<QString>("before");  // the cursor stands after its first character
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursor");

    add_row("line feed, pasted", "first_name", "paste", "", "Zoë\nDurand", "Zoë Durand", 10);
    add_row("CR LF in the middle of a text", "phone", "paste", "+1", "\r\n33\r\n", "+ 33 1", 5);
    add_row("carriage return", "email", "paste", "", "a\rb", "a b", 3);
    add_row("line separator", "ORCID", "paste", "", "a\u2028b", "a b", 3);
    add_row("paragraph separator", "link_name_2", "paste", "", "a\u2029b", "a b", 3);
    add_row("next line", "link_url_4", "paste", "", "a\u0085b", "a b", 3);
    add_row("each break of a blank line", "family_name", "paste", "", "a\n\nb", "a  b", 4);
    add_row("tabs and other characters stay", "ISNI", "paste", "", "a\tb\u000Bc\u00A0d",
            "a\tb\u000Bc\u00A0d", 7);
    add_row("dropped", "ScopusAuthorID", "drop", "", "1\r\n2\n", "1 2 ", 4);
    add_row("committed by an input method", "ResearcherID", "input method", "", "a\nb", "a b", 3);
}

void MainWindowTest::line_breaks_become_blanks() {
    QFETCH(QString, field);
    QFETCH(QString, way);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(int, cursor);

    auto* line = child<QLineEdit>(*session_.window, field);
    line->setText(before);
    line->setCursorPosition(before.isEmpty() ? 0 : 1);
    if (way == QLatin1String("paste")) {
        paste_text(line, text);
    } else if (way == QLatin1String("drop")) {
        drop_text(line, text);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(line, &commit);
    }
    QCOMPARE(line->text(), after);
    QCOMPARE(line->cursorPosition(), cursor);
}

void MainWindowTest::every_one_line_field_holds_one_line() {
    for (const QString& name : one_line_fields) {
        auto* line = child<QLineEdit>(*session_.window, name);
        paste_text(line, QStringLiteral("a\nb"));
        QVERIFY2(line->text() == QLatin1String("a b"), qPrintable(name));
    }
    auto* comments = child<QTextEdit>(*session_.window, "comments_contact");
    paste_text(comments, QStringLiteral("a\nb"));
    QCOMPARE(comments->toPlainText(), QStringLiteral("a\nb"));
}

// Bold, a bulleted list and a picture would show in the field but are not in its plain text;
// the picture would reach the file as U+FFFC.
void MainWindowTest::rich_paste_arrives_as_plain_text() {
    auto* comments = child<QTextEdit>(*session_.window, "comments_contact");
    const QString plain = QStringLiteral("Volcano team\n• Etna\nmap: here");
    paste_rich_text(comments,
                    "<p><b>Volcano</b> team</p><ul><li>Etna</li></ul>"
                    "<p>map: <img src=\"map.png\"> here</p>",
                    plain);
    QCOMPARE(typed_plain_text(*comments), plain);
    QVERIFY(!comments->document()->toHtml().contains(QLatin1String("<img")));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
