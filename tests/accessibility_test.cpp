/*
 * Checks what a screen reader gets from the main window and from the laboratory editors that its
 * buttons open. Most tests run on rows that name an opener, and look_at() runs their reading code
 * on the main window or inside the editor while work_editor() has it open. The readings are copied
 * out as strings and compared after look_at() has returned, so no check depends on a widget of a
 * closed editor. Names, descriptions and label marks are gathered through heard() and the small
 * helpers beside it. init() opens the session that holds the main window and cleanup() closes it,
 * around each row.
 */
#include "app/main_window.h"
#include "labs/lab_editor.h"
#include "window_test_support.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <optional>

namespace {

// What a screen reader says of one widget.
struct Heard {
    // Empty when the widget has no accessible interface, or when it is a combo box that no label
    // points at.
    QString name;
    QString description;
};

Heard heard(QWidget* widget) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
    // Two empty strings then stand for the widget, so a comparison with an expected name fails
    // instead of a null pointer being used.
    if (reader == nullptr)
        return {};
    QString name = reader->text(QAccessible::Name);
    // On Linux a combo box's own name is its value; a screen reader takes the name from the label
    // that points at it.
    if (reader->role() == QAccessible::ComboBox) {
        // Each relation is a pair whose first part is the interface of the label. Without a label
        // the name becomes empty, so an unlabelled combo box fails the tests instead of passing
        // under the value it happens to show.
        const auto labels = reader->relations(QAccessible::Label);
        name = labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    }
    return {name, reader->text(QAccessible::Description)};
}

// Looks at the main window when the opener is empty, otherwise at the editor it opens.
template <typename Result>
std::optional<Result> look_at(const QWidget& window, const QString& opener,
                              const std::function<Result(const QWidget&)>& look) {
    // An empty opener is not handed to work_editor(), as there is no button to press.
    if (opener.isEmpty())
        return look(window);
    // Stays empty if the callback never runs, so a caller can tell an editor that did not open
    // from one that gave empty readings.
    std::optional<Result> result;
    work_editor(window, opener, [&](QDialog& editor) { result = look(editor); });
    return result;
}

// A date editor counts through QAbstractSpinBox. Its inner line edit, which Qt names
// qt_spinbox_lineedit, would pass the QLineEdit cast and is kept out only by the prefix test;
// counted, it would bring a second name for the same input.
bool is_input(const QWidget* widget) {
    // Inner widgets, such as a date editor's line edit, are parts of their input, not inputs.
    return !widget->objectName().startsWith(QLatin1String("qt_")) &&
           (qobject_cast<const QLineEdit*>(widget) != nullptr ||
            qobject_cast<const QTextEdit*>(widget) != nullptr ||
            qobject_cast<const QComboBox*>(widget) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(widget) != nullptr);
}

// One row for each window: the main window and the editor that a button opens.
void add_each_window() {
    // Holds the object name of the button to press. The tests fetch the column by this very name,
    // so the two must change together.
    QTest::addColumn<QString>("opener");
    add_row("main window", QString());
    add_row("current-laboratory editor", QStringLiteral("c_lab_btn_3"));
    add_row("previous-laboratory editor", QStringLiteral("p_lab_btn_5"));
}

// What is not the main window must be a LabEditor, because the result of the second cast is used
// without a test. Another kind of window needs its own branch before that line.
ImportanceTable importance_table(const QWidget& window) {
    if (const auto* main = qobject_cast<const XMLTemplateExperimentalist*>(&window))
        return main->field_importance();
    return qobject_cast<const LabEditor*>(&window)->field_importance();
}

// The switch has no default, so a compiler that warns of unhandled enumerators points here when
// one is added. The last return serves optional and ends the function for a value outside the
// enumeration.
QString importance_name(Importance importance) {
    switch (importance) {
        case Importance::mandatory: return QStringLiteral("mandatory");
        case Importance::recommended: return QStringLiteral("recommended");
        case Importance::optional: break;
    }
    return QStringLiteral("optional");
}

// Two asterisks at the end of a label mark a mandatory field, one a recommended field.
Importance marked_importance(const QLabel& label) {
    // Trimmed first, since a space after the asterisks would end the count at 0.
    const QString text = label.text().trimmed();
    int marks = 0;
    // Counts backwards from the last character: "Email *" has 7 characters, position 6 is an
    // asterisk and position 5 a space, so marks ends at 1. The size is tested first, so an empty
    // label or one of asterisks alone is not read before its start.
    while (marks < text.size() && text.at(text.size() - 1 - marks) == QLatin1Char('*'))
        ++marks;
    // Three or more asterisks count as mandatory too.
    return marks >= 2   ? Importance::mandatory
           : marks == 1 ? Importance::recommended
                        : Importance::optional;
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration and takes the rows of a test
// from the slot with the same name and _data at its end, so a test and its data slot must be
// renamed together.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { quiet_offscreen_warnings(); }
    // A failed check here keeps the test function from running on that row, so the tests may use
    // session_.window without testing it.
    void init() { QVERIFY(session_.open()); }
    void cleanup() { session_.close(); }

    void what_a_screen_reader_says_data();
    void what_a_screen_reader_says();
    void inputs_have_distinct_names_and_no_markup_data();
    void inputs_have_distinct_names_and_no_markup();
    void tabs_keep_their_texts();
    void labels_mark_the_importance_table_data();
    void labels_mark_the_importance_table();

private:
    WindowSession session_;
};

void AccessibilityTest::what_a_screen_reader_says_data() {
    QTest::addColumn<QString>("opener");  // empty for the main window
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("label");  // the buddy label; empty for a button
    // Expected of the field and of its label alike, so a field whose spoken name drifts from the
    // text beside it fails.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    // The main window's inputs, each with its buddy label, then its buttons.
    struct Case {
        const char* widget;
        const char* label;
        const char* name;
        const char* description;
    };
    // Where a description ends in "Mandatory." or "Recommended.", the listener learns by ear what
    // the asterisks on the label tell the eye.
    const Case main_window[] = {
        {"first_name", "label_29", "First name", "Experimentalist First (Given) name. Mandatory."},
        {"family_name", "label_26", "Family name",
         "Experimentalist Family (Last) name. Mandatory."},
        {"state", "label", "State", "State of activity of the experimentalist. Mandatory."},
        {"email", "label_20", "Email", "Experimentalist Email. Recommended."},
        {"phone", "label_27", "Phone", "Experimental phone in international format"},
        {"comments_contact", "label_30", "Any additional information",
         "Any additional information about the experimentalist"},
        {"ORCID", "label_ORCIDE_2", "ORCID identifier",
         "Experimentalist ORCID, Open Researcher and Contributor ID, if available. "
         "Recommended."},
        {"ISNI", "label_ISNI_2", "ISNI",
         "Experimentalist ISNI (International Standard Name Identifier) if available"},
        {"ResearcherID", "label_ResearcherID_2", "Researcher ID",
         "Experimentalist Researcher ID if available"},
        {"ScopusAuthorID", "label_ScopusAuthorID_2", "Scopus Author ID",
         "Experimentalist Scopus Author ID if available"},
        {"link_name_1", "label_34", "Experimentalist professional web page name",
         "Web page title, i.e. John Doe's professional web page"},
        {"link_url_1", "label_35", "Experimentalist professional web page URL",
         "web address of the page"},
        {"link_name_2", "label_37", "Experimentalist personal web page name",
         "Web page title, i.e. John Doe's strange science"},
        {"link_url_2", "label_38", "Experimentalist personal web page URL",
         "web address of the page"},
        {"link_name_3", "label_40", "Other web page (project, ...) name",
         "Web page title, i.e. John Doe's Gray Matter project"},
        {"link_url_3", "label_41", "Other web page (project, ...) URL", "web address of the page"},
        {"link_name_4", "label_43", "Other web page (ResearchGate, LinkedIn, ...) name",
         "Web page title, i.e. John Doe's LinkedIn page"},
        {"link_url_4", "label_44", "Other web page (ResearchGate, LinkedIn, ...) URL",
         "web address of the page"},
        {"c_lab_btn_1", "", "Your main current laboratory", "Add a current laboratory"},
        {"c_lab_btn_2", "", "Current Lab 2", "Add another current laboratory"},
        {"c_lab_btn_3", "", "Current Lab 3", "Add one more current laboratory"},
        {"c_lab_btn_4", "", "Current Lab 4", "Add one more current laboratory"},
        {"p_lab_btn_1", "", "Previous Lab 1", "Add a previous laboratory"},
        {"p_lab_btn_2", "", "Previous Lab 2", "Add another previous laboratory"},
        {"p_lab_btn_3", "", "Previous Lab 3", "Add one more previous laboratory"},
        {"p_lab_btn_4", "", "Previous Lab 4", "Add one more previous laboratory"},
        {"p_lab_btn_5", "", "Previous Lab 5", "Add one more previous laboratory"},
        {"p_lab_btn_6", "", "Previous Lab 6", "Add one more previous laboratory"},
        {"buttonBox", "", "Generate the XML file with this information", ""},
    };
    // The widget's object name also serves as the row's name in the test output; the empty opener
    // sends the row to the main window.
    for (const Case& row : main_window)
        add_row(row.widget, QString(), row.widget, row.label, row.name, row.description);

    for (const QString opener : {"c_lab_btn_1", "p_lab_btn_1"}) {
        // The opener's prefix tells the kind of editor and also begins the names of its inputs:
        // "p_lab_btn_1" gives "p_", and with "lab_acronym" that makes "p_lab_acronym".
        const bool current = opener.startsWith(QLatin1String("c_"));
        const QString prefix = current ? "c_" : "p_";
        // Puts the kind in front of the row's name, so the two editors give different rows, such
        // as "current acronym" and "previous acronym".
        const auto row = [&](const char* what, const QString& widget, const QString& label,
                             const QString& name, const QString& description) {
            const QString editor = current ? "current " : "previous ";
            add_row(qPrintable(editor + what), opener, widget, label, name, description);
        };
        row("acronym", prefix + "lab_acronym", "label_10", "Lab Acronym",
            "Experimentalist laboratory acronym. Mandatory.");
        // The label's object name depends on the editor: in the previous-laboratory editor "label"
        // is the buddy of the ending date, so the status has "label_2" there.
        row("status", prefix + "status", current ? "label" : "label_2", "Status",
            "Experimentalist's status in this laboratory. Recommended.");
        row("begin_date", prefix + "begin_date", "label_12", "Beginning date",
            "Format: YYYY-MM-DD, beginning date of the experimentalist in this laboratory "
            "(needed for DOI). Mandatory.");
        // Only the previous laboratory has a row for an ending date.
        if (!current)
            row("end_date", "p_end_date", "label", "Ending date",
                "Format: YYYY-MM-DD, ending date of the experimentalist in this laboratory "
                "(needed for DOI). Mandatory.");
        row("lab_comment", prefix + "lab_comment", "label_13", "Additional information",
            "Any additional information on this laboratory");
        // The buttons carry their own text, so the label is empty and no label is looked up for
        // them.
        row("Save and Close", "buttonBox", "", "Save and Close", "");
        row("Clear this form", "clear_btn", "", "Clear this form", "");
        row("Close without change", "cancel_btn", "", "Close without change", "");
    }
}

void AccessibilityTest::what_a_screen_reader_says() {
    QFETCH(QString, opener);
    QFETCH(QString, widget);
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(QString, description);

    struct Said {
        Heard field;
        Heard label;
    };
    // Field and label are read in the same visit, so an editor is opened once for each row.
    const std::optional<Said> said =
        look_at<Said>(*session_.window, opener, [&](const QWidget& window) {
            return Said{heard(widget_named(window, widget)),
                        label.isEmpty() ? Heard{} : heard(widget_named(window, label))};
        });
    // Must come before the lines below, which dereference the optional.
    QVERIFY(said);
    QCOMPARE(said->field.name, name);
    QCOMPARE(said->field.description, description);
    if (!label.isEmpty())
        QCOMPARE(said->label.name, name);
}

void AccessibilityTest::inputs_have_distinct_names_and_no_markup_data() {
    add_each_window();
}

void AccessibilityTest::inputs_have_distinct_names_and_no_markup() {
    QFETCH(QString, opener);

    struct Found {
        QStringList input_names;
        QStringList descriptions;
    };
    const std::optional<Found> found =
        look_at<Found>(*session_.window, opener, [](const QWidget& window) {
            Found found;
            // findChildren() goes through all levels below the window, so inputs on each tab page
            // are found, not only those on the page in front.
            for (QWidget* widget : window.findChildren<QWidget*>()) {
                const Heard said = heard(widget);
                // Only inputs need distinct names; descriptions are gathered from all the widgets,
                // because markup would be read out from any of them.
                if (is_input(widget))
                    found.input_names << said.name;
                found.descriptions << said.description;
            }
            return found;
        });
    QVERIFY(found);
    // Without this, a window in which no input was found would pass the loop below.
    QVERIFY(!found->input_names.isEmpty());
    for (const QString& name : found->input_names) {
        // An empty name says nothing in a message, so the whole list is printed to show its
        // neighbours.
        QVERIFY2(!name.isEmpty(), qPrintable(found->input_names.join(" | ")));
        // Counts over the whole list, so a name used twice is reported when it is first met.
        QVERIFY2(found->input_names.count(name) == 1, qPrintable(name));
    }
    for (const QString& description : found->descriptions)
        QVERIFY2(!description.contains(QLatin1Char('<')), qPrintable(description));
}

void AccessibilityTest::tabs_keep_their_texts() {
    QTabBar* bar = child<QTabWidget>(*session_.window, "tabWidget")->tabBar();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(reader != nullptr);
    QStringList names;
    // Qt's tab bar interface lists the tabs first and its scroll buttons after them, so the loop
    // is bounded by the bar's own count and not by the number of accessible children.
    for (int i = 0; i < bar->count(); ++i)
        names << reader->child(i)->text(QAccessible::Name);
    QCOMPARE(names, QStringList({"1 Info", "2 Idents", "3 Links", "4 Current", "5 Previous"}));
}

void AccessibilityTest::labels_mark_the_importance_table_data() {
    add_each_window();
}

// The labels' asterisks, which the eye reads, against the table that the styles and the screen
// reader read: the same fields, each of the same importance.
void AccessibilityTest::labels_mark_the_importance_table() {
    QFETCH(QString, opener);

    struct Importances {
        QStringList marked;
        QStringList tabled;
    };
    const std::optional<Importances> found =
        look_at<Importances>(*session_.window, opener, [](const QWidget& window) {
            Importances found;
            for (const QLabel* label : window.findChildren<QLabel*>()) {
                // A label without a buddy belongs to no field and is passed over. One that ends in
                // two asterisks and has first_name as its buddy gives "first_name mandatory".
                if (label->buddy() != nullptr)
                    found.marked << label->buddy()->objectName() + ' ' +
                                        importance_name(marked_importance(*label));
            }
            for (const auto& [field, importance] : importance_table(window))
                found.tabled << field->objectName() + ' ' + importance_name(importance);
            // Labels come in the order of the widget tree and the table in its own, so both lists
            // are sorted before they are compared. Repeated entries stay, so two labels for one
            // field show up as a difference.
            found.marked.sort();
            found.tabled.sort();
            return found;
        });
    QVERIFY(found);
    // Two empty lists would be equal and prove nothing.
    QVERIFY(!found->tabled.isEmpty());
    QCOMPARE(found->tabled, found->marked);
}

// Supplies main() with a QApplication. The class is declared in a .cpp file, so its moc output has
// to be included after it.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
