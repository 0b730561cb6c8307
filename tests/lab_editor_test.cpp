/*
 * Drives the laboratory editors from the main window and checks what reaches the two slot tables.
 * Each row runs in a session of its own; work_editor takes a button's name and hands the open
 * dialog to a lambda, which fills, saves, clears or closes it. The tables live outside the test
 * class, so the tests count on finding them empty when a row starts. A QuestionScript answers and
 * records the questions, and it must exist before the click that raises them.
 */
#include "app/main_window.h"
#include "labs/lab_slots.h"
#include "window_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>

#include <memory>

// Test data columns are stored by metatype, so both types need one, declared outside the anonymous
// namespace.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(LabInput)

namespace {

// The date that an empty form shows and that a save refuses. It is a valid QDate, unlike QDate(),
// which the rows use where there is no ending date.
const QDate unset(1900, 1, 1);

// A slot's record as one list, so that a whole record compares in one step; empty when the
// slot is.
QStringList slot_record(const QString& button) {
    // The slot number is the last character, so c_lab_btn_3 gives 3. This holds for single-digit
    // slots only.
    const int number = button.right(1).toInt();
    if (button.startsWith(QLatin1String("c_"))) {
        if (labs_current_data_array.is_empty(number))
            return {};
        const CurrentLabRecord& record = labs_current_data_array.read(number);
        return {record.acronym, QString::number(record.status_index), record.status_text,
                record.begin_date, record.comments};
    }
    // Any other prefix means the previous table. Its list has six entries against five, with the
    // ending date at index 4, where a current record has its comments.
    if (labs_previous_data_array.is_empty(number))
        return {};
    const PreviousLabRecord& record = labs_previous_data_array.read(number);
    return {record.acronym,     QString::number(record.status_index),
            record.status_text, record.begin_date,
            record.end_date,    record.comments};
}

// Lists the filled slots of both tables, current ones first, so that one comparison shows that the
// expected slot is filled and no other is.
QStringList filled_slots() {
    QStringList filled;
    // Slots count from 1, so `size` itself is a valid number.
    for (int number = 1; number <= CurrentLabTable::size; ++number) {
        if (!labs_current_data_array.is_empty(number))
            filled << QStringLiteral("current %1").arg(number);
    }
    for (int number = 1; number <= PreviousLabTable::size; ++number) {
        if (!labs_previous_data_array.is_empty(number))
            filled << QStringLiteral("previous %1").arg(number);
    }
    return filled;
}

// What the editor's widgets show, in the order of slot_record.
QStringList shown_record(const EditorWidgets& widgets) {
    QStringList shown = {widgets.acronym->text(), QString::number(widgets.status->currentIndex()),
                         widgets.status->currentText(),
                         widgets.begin_date->date().toString(Qt::ISODate)};
    // Only the previous-laboratory editor has this widget; skipping it otherwise keeps the list as
    // long as the record it is compared with.
    if (widgets.end_date != nullptr)
        shown << widgets.end_date->date().toString(Qt::ISODate);
    shown << widgets.comment->toPlainText();
    return shown;
}

// Fills a slot directly, without an editor. Index 2 and "engineer" agree with status_entries, and
// each value differs from what an empty form shows, so a kept form and a cleared one cannot be
// confused.
void store_fixture(const QString& button) {
    const int number = button.right(1).toInt();
    if (button.startsWith(QLatin1String("c_")))
        labs_current_data_array.store(number, {" CEA ", 2, "engineer", "2011-02-03", "kept"});
    else
        labs_previous_data_array.store(
            number, {" CEA ", 2, "engineer", "2011-02-03", "2012-04-05", "kept"});
}

// The position is the stored status index: 0 is "no status", the one that a save asks about, and 3
// is "post-doc".
QStringList status_entries() {
    return {"no status",      "researcher",           "engineer", "post-doc", "PhD student",
            "master student", "undergraduate student"};
}

// The runs of a rich-text tooltip, each with whether it is set semi-bold or heavier.
QList<QPair<QString, bool>> tooltip_runs(const QWidget* widget) {
    QTextDocument document;
    document.setHtml(widget->toolTip());
    QList<QPair<QString, bool>> runs;
    // Only the first block is walked. A new fragment starts where the character format changes, so
    // a bold phrase in the middle of a line gives three runs.
    for (auto it = document.firstBlock().begin(); !it.atEnd(); ++it) {
        const QTextFragment run = it.fragment();
        runs.append({run.text(), run.charFormat().fontWeight() >= QFont::DemiBold});
    }
    return runs;
}

}  // namespace

// Qt Test calls the private slots as tests and pairs each with the slot of the same name plus
// _data, which supplies its rows. init and cleanup run around each row, not once per test
// function, so no row sees the window of another.
class LabEditorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { quiet_offscreen_warnings(); }
    void init();
    void cleanup();

    void buttons_open_their_slot_data();
    void buttons_open_their_slot();
    void empty_slot_form_data();
    void empty_slot_form();
    void saved_record_reopens_as_typed_data();
    void saved_record_reopens_as_typed();
    void refused_save_data();
    void refused_save();
    void declined_status_question_data();
    void declined_status_question();
    void editor_looks_data();
    void editor_looks();
    void clear_form_data();
    void clear_form();
    void clear_then_save_data();
    void clear_then_save();
    void closing_writes_nothing_data();
    void closing_writes_nothing();
    void dates_next_to_the_unset_date_data();
    void dates_next_to_the_unset_date();
    void enter_key_data();
    void enter_key();
    void main_window_ignores_clicks_while_editor_open();
    void acronym_holds_one_line_data();
    void acronym_holds_one_line();
    void rich_comment_paste_is_stored_as_plain_text_data();
    void rich_comment_paste_is_stored_as_plain_text();

private:
    WindowSession session_;
};

void LabEditorTest::init() {
    // A failure here keeps the test function from running, so the tests use session_.window
    // without checking it.
    QVERIFY(session_.open());
}

void LabEditorTest::cleanup() {
    session_.close();
}

// Ten rows, one for each button: four current and six previous. Each names the single slot that
// its button may write.
void LabEditorTest::buttons_open_their_slot_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("editor_class");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("slot");

    for (int number = 1; number <= 4; ++number) {
        const QString button = QStringLiteral("c_lab_btn_%1").arg(number);
        QTest::newRow(qPrintable(button)) << button << "XMLTemplateCurrentLab"
                                          << QStringLiteral("Add/Edit current lab %1").arg(number)
                                          << QStringLiteral("current %1").arg(number);
    }
    for (int number = 1; number <= 6; ++number) {
        const QString button = QStringLiteral("p_lab_btn_%1").arg(number);
        QTest::newRow(qPrintable(button)) << button << "XMLTemplatePreviousLab"
                                          << QStringLiteral("Add/Edit previous lab %1").arg(number)
                                          << QStringLiteral("previous %1").arg(number);
    }
}

void LabEditorTest::buttons_open_their_slot() {
    QFETCH(QString, button);
    QFETCH(QString, editor_class);
    QFETCH(QString, title);
    QFETCH(QString, slot);

    // Copied out of the lambda so that the comparisons run in the test function itself, where a
    // failure ends the test.
    QString opened_class;
    QString opened_title;
    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        opened_class = QString::fromLatin1(editor.metaObject()->className());
        opened_title = editor.windowTitle();
        // Status 1 saves without a question. Both kinds of editor are given an ending date here,
        // though the current one has no widget for it.
        fill_editor(EditorWidgets::of(editor),
                    {"LAB", 1, QDate(2010, 1, 1), QDate(2011, 1, 1), {}});
        EditorWidgets::of(editor).save->click();
    }));
    QCOMPARE(opened_class, editor_class);
    QCOMPARE(opened_title, title);
    QCOMPARE(filled_slots(), QStringList{slot});
}

void LabEditorTest::empty_slot_form_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");

    add_row("current 2", "c_lab_btn_2", "Add/Edit current lab 2");
    add_row("previous 4", "p_lab_btn_4", "Add/Edit previous lab 4");
}

void LabEditorTest::empty_slot_form() {
    QFETCH(QString, button);
    QFETCH(QString, title);

    // QVERIFY and QCOMPARE leave the enclosing function by a return, so a failure in here ends
    // only the lambda, not the test function around it.
    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        QCOMPARE(editor.windowTitle(), title);
        QVERIFY(widgets.acronym->text().isEmpty());
        QStringList items;
        for (int i = 0; i < widgets.status->count(); ++i)
            items << widgets.status->itemText(i);
        QCOMPARE(items, status_entries());
        QCOMPARE(widgets.status->currentIndex(), 0);
        QCOMPARE(widgets.begin_date->date(), unset);
        QCOMPARE(widgets.begin_date->displayFormat(), QStringLiteral("yyyy-MM-dd"));
        // The unset date appears as an ordinary date and not as a blank field, so the text is
        // compared too.
        QCOMPARE(widgets.begin_date->text(), QStringLiteral("1900-01-01"));
        if (widgets.end_date != nullptr) {
            QCOMPARE(widgets.end_date->date(), unset);
            QCOMPARE(widgets.end_date->displayFormat(), QStringLiteral("yyyy-MM-dd"));
        }
        QVERIFY(widgets.comment->toPlainText().isEmpty());

        QVERIFY(editor.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The flags replace the dialog's own, so its context-help button is gone.
        QVERIFY(!editor.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
        // The editor has no parent, so modality limited to its own window tree would not block the
        // main window.
        QCOMPARE(editor.windowModality(), Qt::ApplicationModal);
        QCOMPARE(QApplication::activeModalWidget(), &editor);
        QCOMPARE(editor.parentWidget(), nullptr);
    }));
    // Opening an empty slot must not fill it.
    QVERIFY(filled_slots().isEmpty());
}

// `record` is what slot_record gives: the index as text, then the label at that index, so status 6
// becomes "6" and "undergraduate student". Blanks around the acronym and the line break in the
// comment are kept. The current editor has no ending date, so its input leaves that date null.
void LabEditorTest::saved_record_reopens_as_typed_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<LabInput>("lab");
    QTest::addColumn<QStringList>("record");

    add_row("current, blanks around the acronym, two-line comment", "c_lab_btn_1",
            LabInput{"  LPS  ", 3, QDate(2015, 3, 4), {}, "first\nsecond"},
            QStringList{"  LPS  ", "3", "post-doc", "2015-03-04", "first\nsecond"});
    add_row("current, no status confirmed", "c_lab_btn_4",
            LabInput{"LPS", 0, QDate(2015, 3, 4), {}, {}},
            QStringList{"LPS", "0", "no status", "2015-03-04", ""});
    add_row("previous", "p_lab_btn_5",
            LabInput{" IRFU", 6, QDate(2001, 9, 1), QDate(2004, 8, 31), "é"},
            QStringList{" IRFU", "6", "undergraduate student", "2001-09-01", "2004-08-31", "é"});
    add_row("previous, ending before beginning", "p_lab_btn_1",
            LabInput{"IRFU", 1, QDate(2020, 5, 1), QDate(2010, 1, 1), {}},
            QStringList{"IRFU", "1", "researcher", "2020-05-01", "2010-01-01", ""});
}

void LabEditorTest::saved_record_reopens_as_typed() {
    QFETCH(QString, button);
    QFETCH(LabInput, lab);
    QFETCH(QStringList, record);

    QVERIFY(enter_lab(*session_.window, button, lab));
    QCOMPARE(slot_record(button), record);

    // Reopened and saved untouched: the same record again, and the same status question.
    QStringList shown;
    QStringList asked;
    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        shown = shown_record(widgets);
        // Has to exist before the click, as the question comes up during it. When a status is set,
        // the yes goes unused and `asked` stays empty.
        const QuestionScript questions({Answer::yes});
        widgets.save->click();
        asked = questions.asked();
        QVERIFY(!editor.isVisible());
    }));
    // The first comparison catches a field lost on loading the form, the second one lost on saving
    // it again.
    QCOMPARE(shown, record);
    QCOMPARE(slot_record(button), record);
    // Only index 0 is asked about, and it is asked again on this save although the stored record
    // was confirmed before.
    const QStringList status_question = lab.status_index == 0
                                            ? QStringList{"Are you sure to leave the status empty?"}
                                            : QStringList{};
    QCOMPARE(asked, status_question);
}

// Each row names the one message expected and the object name of the field that must get the
// focus. Rows with several failures fix the order: the previous editor with a blank acronym and
// both dates unset reports only the acronym, and once the acronym is typed, only the beginning
// date.
void LabEditorTest::refused_save_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("acronym");
    QTest::addColumn<QDate>("begin_date");
    QTest::addColumn<QDate>("end_date");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    const QDate day(2012, 6, 1);
    const QString acronym_message = "Lab Acronym is mandatory!";
    const QString begin_message = "Beginning date is mandatory!\nWe need this for DOI";
    // A null date, for the current editor, which has no ending date. `unset` would instead be a
    // date that the form can show.
    const QDate none;
    add_row("empty acronym", "c_lab_btn_1", "", day, none, acronym_message, "c_lab_acronym");
    add_row("acronym of blanks", "c_lab_btn_1", "   ", day, none, acronym_message, "c_lab_acronym");
    add_row("acronym of an em space and an ideographic space", "c_lab_btn_1", "\u2003\u3000", day,
            none, acronym_message, "c_lab_acronym");
    add_row("blank acronym hides the unset date", "c_lab_btn_1", " ", unset, none, acronym_message,
            "c_lab_acronym");
    add_row("unset beginning date", "c_lab_btn_3", "LPS", unset, none, begin_message,
            "c_begin_date");
    add_row("previous, blank acronym", "p_lab_btn_2", "  ", unset, unset, acronym_message,
            "p_lab_acronym");
    add_row("previous, both dates unset", "p_lab_btn_2", "LPS", unset, unset, begin_message,
            "p_begin_date");
    add_row("previous, ending date unset", "p_lab_btn_2", "LPS", day, unset,
            "Ending date is mandatory!\nWe need this for DOI", "p_end_date");
}

void LabEditorTest::refused_save() {
    QFETCH(QString, button);
    QFETCH(QString, acronym);
    QFETCH(QDate, begin_date);
    QFETCH(QDate, end_date);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        // "no status", so that a question asked before the checks would show.
        fill_editor(widgets, {acronym, 0, begin_date, end_date, {}});
        // No row expects the focus here, so finding it on the named field shows that the refusal
        // moved it.
        widgets.comment->setFocus();
        // Has no answers to give; it is here to record a question, and a refusal must come without
        // one.
        const QuestionScript questions;
        widgets.save->click();

        QVERIFY(questions.asked().isEmpty());
        // The click has returned while the box is still open, so the refusal does not wait for the
        // user.
        const QList<QMessageBox*> boxes = open_boxes();
        QCOMPARE(boxes.size(), 1);
        const QMessageBox* box = boxes.first();
        QCOMPARE(box->text(), message);
        QCOMPARE(box->windowTitle(), QStringLiteral("Error!"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->parentWidget(), &editor);
        QVERIFY(editor.isVisible());
        // QWidget::focusWidget remembers the child that was last given the focus, so this works
        // even while the message box is the active window.
        QVERIFY(editor.focusWidget() != nullptr);
        QCOMPARE(editor.focusWidget()->objectName(), focus);
        // The form stays as the user left it.
        QCOMPARE(widgets.acronym->text(), acronym);
    }));
    QVERIFY(filled_slots().isEmpty());
}

// No, Escape and the close button must all count as declining, with the form left open and nothing
// stored.
void LabEditorTest::declined_status_question_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<Answer>("answer");

    QTest::newRow("current, No") << "c_lab_btn_1" << Answer::no;
    QTest::newRow("current, Escape") << "c_lab_btn_1" << Answer::escape;
    QTest::newRow("current, close button") << "c_lab_btn_1" << Answer::close_button;
    QTest::newRow("previous, No") << "p_lab_btn_3" << Answer::no;
}

void LabEditorTest::declined_status_question() {
    QFETCH(QString, button);
    QFETCH(Answer, answer);

    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        // Everything but the status is valid, so only the question can stop this save.
        fill_editor(widgets, {"LPS", 0, QDate(2012, 6, 1), QDate(2013, 6, 1), {}});
        // Starts on another field, so that the focus found on the status below shows a move.
        widgets.acronym->setFocus();
        const QuestionScript questions({answer});
        widgets.save->click();

        QCOMPARE(questions.asked(), QStringList{"Are you sure to leave the status empty?"});
        // The comparison above has already proved that there is exactly one entry.
        const AskedQuestion& question = questions.questions().front();
        QCOMPARE(question.title, QStringLiteral("Message"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.default_button, QMessageBox::No);
        QCOMPARE(question.format, Qt::PlainText);
        QCOMPARE(question.parent, &editor);
        // Declining is not an error, so no message box may follow.
        QVERIFY(open_boxes().isEmpty());
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.focusWidget(), widgets.status);
    }));
    QVERIFY(filled_slots().isEmpty());
}

// Both editors are 445 wide; the previous one, which has an ending date as well, is 61 pixels
// taller, 420 against 359.
void LabEditorTest::editor_looks_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QSize>("size");

    add_row("current", "c_lab_btn_1", QSize(445, 359));
    add_row("previous", "p_lab_btn_1", QSize(445, 420));
}

void LabEditorTest::editor_looks() {
    QFETCH(QString, button);
    QFETCH(QSize, size);

    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        QCOMPARE(editor.size(), size);
        QCOMPARE(widgets.acronym->styleSheet(), mandatory("QLineEdit"));
        QCOMPARE(widgets.status->styleSheet(), recommended("QComboBox"));
        QCOMPARE(widgets.begin_date->styleSheet(), mandatory("QDateEdit"));
        QCOMPARE(widgets.comment->styleSheet(), optional("QTextEdit"));
        for (const QPushButton* padded : {widgets.save, widgets.clear, widgets.cancel})
            QCOMPARE(padded->styleSheet(), QStringLiteral("QPushButton{padding: 5px}"));
        using Runs = QList<QPair<QString, bool>>;
        // Each run pairs its text with the bold flag. The brackets must stay outside the bold
        // phrase, which therefore splits the line in three.
        QCOMPARE(tooltip_runs(widgets.begin_date),
                 Runs({{"Format: YYYY-MM-DD, beginning date of the experimentalist in this "
                        "laboratory (",
                        false},
                       {"needed for DOI", true},
                       {")", false}}));
        if (widgets.end_date != nullptr) {
            QCOMPARE(widgets.end_date->styleSheet(), mandatory("QDateEdit"));
            QCOMPARE(tooltip_runs(widgets.end_date),
                     Runs({{"Format: YYYY-MM-DD, ending date of the experimentalist in this "
                            "laboratory (",
                            false},
                           {"needed for DOI", true},
                           {")", false}}));
        }
    }));
}

// The last row clears a slot that was never filled: the question must come there too, and a yes
// must leave the slot empty.
void LabEditorTest::clear_form_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<Answer>("answer");

    QTest::newRow("current, Yes") << "c_lab_btn_2" << true << Answer::yes;
    QTest::newRow("current, No") << "c_lab_btn_2" << true << Answer::no;
    QTest::newRow("current, Escape") << "c_lab_btn_2" << true << Answer::escape;
    QTest::newRow("previous, Yes") << "p_lab_btn_6" << true << Answer::yes;
    QTest::newRow("empty slot, Yes") << "p_lab_btn_6" << false << Answer::yes;
}

void LabEditorTest::clear_form() {
    QFETCH(QString, button);
    QFETCH(bool, filled);
    QFETCH(Answer, answer);

    if (filled)
        store_fixture(button);
    // An empty list if nothing was stored, a full record otherwise. It is what the slot must still
    // hold when the answer is not yes.
    const QStringList before = slot_record(button);
    const bool cleared = answer == Answer::yes;

    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        // Taken before the click, to show that declining leaves the widgets alone as well as the
        // slot.
        const QStringList shown_before = shown_record(widgets);
        const QuestionScript questions({answer});
        widgets.clear->click();

        QCOMPARE(questions.asked(),
                 QStringList{"Are you sure to clear the form?\nAll its data will be lost"});
        QCOMPARE(questions.questions().front().default_button, QMessageBox::No);
        QVERIFY(editor.isVisible());
        if (cleared) {
            // Gone at once, before the editor closes.
            QVERIFY(slot_record(button).isEmpty());
            QVERIFY(widgets.acronym->text().isEmpty());
            QCOMPARE(widgets.status->currentIndex(), 0);
            QCOMPARE(widgets.begin_date->date(), unset);
            if (widgets.end_date != nullptr)
                QCOMPARE(widgets.end_date->date(), unset);
            QVERIFY(widgets.comment->toPlainText().isEmpty());
        } else {
            QCOMPARE(slot_record(button), before);
            QCOMPARE(shown_record(widgets), shown_before);
        }
        // Closing must neither bring back a cleared record nor lose a kept one; the comparison
        // after the lambda checks both.
        widgets.cancel->click();
        QVERIFY(!editor.isVisible());
    }));
    QCOMPARE(slot_record(button), cleared ? QStringList{} : before);

    // Closing without change does not undo a clear.
    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        // After a yes the form opens empty. In the No and Escape rows `cleared` is false and
        // `filled` true, so the acronym must be there and the date must not be the unset one.
        QCOMPARE(widgets.acronym->text().isEmpty(), cleared || !filled);
        QCOMPARE(widgets.begin_date->date() == unset, cleared || !filled);
    }));
}

void LabEditorTest::clear_then_save_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("record");

    add_row("current", "c_lab_btn_3", QStringList{"NEW", "3", "post-doc", "2015-01-02", "fresh"});
    add_row("previous", "p_lab_btn_3",
            QStringList{"NEW", "3", "post-doc", "2015-01-02", "2016-03-04", "fresh"});
}

// A cleared form saves like a new one: the new values fill the slot that the clear emptied.
void LabEditorTest::clear_then_save() {
    QFETCH(QString, button);
    QFETCH(QStringList, record);

    store_fixture(button);
    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        {
            // The inner block ends this script before the save, which has status 3 and so raises
            // no question.
            const QuestionScript clear({Answer::yes});
            widgets.clear->click();
        }
        // Each value differs from the fixture, so nothing left over from the old record can pass.
        // The ending date shows up only in the previous record.
        fill_editor(widgets, {"NEW", 3, QDate(2015, 1, 2), QDate(2016, 3, 4), "fresh"});
        widgets.save->click();
        QVERIFY(!editor.isVisible());
    }));
    QCOMPARE(slot_record(button), record);
}

void LabEditorTest::closing_writes_nothing_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("how");

    add_row("Escape", "c_lab_btn_3", "escape");
    add_row("title-bar close", "c_lab_btn_3", "close");
    add_row("Close without change", "c_lab_btn_3", "cancel");
    add_row("previous, Escape", "p_lab_btn_1", "escape");
}

void LabEditorTest::closing_writes_nothing() {
    QFETCH(QString, button);
    QFETCH(QString, how);

    store_fixture(button);
    const QStringList before = slot_record(button);
    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        // Each field is changed from the fixture, so even a partial write would show. Status and
        // dates are valid, so no refusal or status question could be what kept the slot unchanged.
        fill_editor(widgets, {"CHANGED", 4, QDate(1999, 1, 1), QDate(2000, 1, 1), "changed"});
        // Has no answers to give: closing an edited form must not ask whether to discard the
        // changes.
        const QuestionScript questions;
        // The key goes to a field inside the dialog, which has to pass it on. A name other than
        // "escape" or "close" means the cancel button.
        if (how == QLatin1String("escape"))
            QTest::keyClick(widgets.acronym, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            editor.close();
        else
            widgets.cancel->click();
        QVERIFY(!editor.isVisible());
        QVERIFY(questions.asked().isEmpty());
    }));
    QCOMPARE(slot_record(button), before);
}

// Only 1900-01-01 itself is refused, so the days beside it must save, and so must both ends of the
// range that QDateEdit has by default, 1752-09-14 and 9999-12-31.
void LabEditorTest::dates_next_to_the_unset_date_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("begin_date");
    QTest::addColumn<QDate>("end_date");

    const QDate day(2012, 6, 1);
    QTest::newRow("beginning the day before") << "c_lab_btn_1" << QDate(1899, 12, 31) << QDate();
    QTest::newRow("beginning the day after") << "c_lab_btn_1" << QDate(1900, 1, 2) << QDate();
    QTest::newRow("beginning on the first day of the range")
        << "c_lab_btn_1" << QDate(1752, 9, 14) << QDate();
    QTest::newRow("beginning on the last day of the range")
        << "c_lab_btn_1" << QDate(9999, 12, 31) << QDate();
    QTest::newRow("ending the day before") << "p_lab_btn_1" << day << QDate(1899, 12, 31);
    QTest::newRow("ending the day after") << "p_lab_btn_1" << day << QDate(1900, 1, 2);
    QTest::newRow("previous, beginning the day after") << "p_lab_btn_1" << QDate(1900, 1, 2) << day;
}

void LabEditorTest::dates_next_to_the_unset_date() {
    QFETCH(QString, button);
    QFETCH(QDate, begin_date);
    QFETCH(QDate, end_date);

    QVERIFY(enter_lab(*session_.window, button, {"LPS", 1, begin_date, end_date, {}}));
    const QStringList record = slot_record(button);
    // Index 3 is the beginning date in both kinds of record. Index 4 is the ending date only in a
    // previous one, so the null date of the current rows skips that check.
    QCOMPARE(record.at(3), begin_date.toString(Qt::ISODate));
    if (end_date.isValid())
        QCOMPARE(record.at(4), end_date.toString(Qt::ISODate));
}

// Return in the acronym, status or date field acts as a save and closes the editor, while in the
// comments it only adds a line.
void LabEditorTest::enter_key_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("saves");

    QTest::newRow("acronym") << "c_lab_acronym" << true;
    QTest::newRow("status") << "c_status" << true;
    QTest::newRow("beginning date") << "c_begin_date" << true;
    QTest::newRow("comments") << "c_lab_comment" << false;
}

void LabEditorTest::enter_key() {
    QFETCH(QString, field);
    QFETCH(bool, saves);

    bool closed = false;
    QString comments;
    QVERIFY(work_editor(*session_.window, "c_lab_btn_1", [&](QDialog& editor) {
        fill_editor(EditorWidgets::of(editor), {"LPS", 1, QDate(2012, 6, 1), {}, "ab"});
        QWidget* target = widget_named(editor, field);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        closed = !editor.isVisible();
        // Read inside the lambda, after the key press. In the comments row the key puts a line
        // feed behind "ab" and the editor stays open; in the others the text is untouched.
        comments = EditorWidgets::of(editor).comment->toPlainText();
    }));
    QCOMPARE(closed, saves);
    QCOMPARE(filled_slots(), saves ? QStringList{"current 1"} : QStringList{});
    QCOMPARE(comments, saves ? QStringLiteral("ab") : QStringLiteral("ab\n"));
}

void LabEditorTest::main_window_ignores_clicks_while_editor_open() {
    // The click below needs the button on screen, so its tab is brought to the front first.
    child<QTabWidget>(*session_.window, "tabWidget")->setCurrentIndex(4);
    bool second_opened = false;
    QVERIFY(work_editor(*session_.window, "c_lab_btn_1", [&](QDialog& editor) {
        // Watches for a dialog other than the editor and rejects it, so that a second one would be
        // recorded and not leave the test hanging.
        const ModalAnswer second(
            [&editor](QWidget& widget) {
                return &widget != &editor && qobject_cast<QDialog*>(&widget) != nullptr;
            },
            [&second_opened](QWidget& widget) {
                second_opened = true;
                qobject_cast<QDialog*>(&widget)->reject();
            });
        // A real click, through the window system, on another laboratory button.
        const auto* other = child<QPushButton>(*session_.window, "p_lab_btn_1");
        QVERIFY(other->isVisible());
        // Sent to the window handle, the click takes the path of real input, where Qt holds back
        // events for windows behind a modal dialog. Sent to the button itself, it would be
        // delivered past that check. The handle expects window coordinates, hence mapTo.
        QTest::mouseClick(session_.window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          other->mapTo(session_.window.get(), other->rect().center()));
        // Gives the event loop time to open a second dialog; looking at once could miss it.
        QTest::qWait(50);
    }));
    QVERIFY(!second_opened);
    QVERIFY(filled_slots().isEmpty());
}

void LabEditorTest::acronym_holds_one_line_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("acronym");

    // A line break becomes one space. In the second row the pair \r\n counts as one break and the
    // line separator U+2028 as another, so IRFU ends up with one blank on each side, and these
    // blanks are not trimmed.
    add_row("current, pasted", "c_lab_btn_1", false, "LPS\nOrsay", "LPS Orsay");
    add_row("previous, dropped", "p_lab_btn_2", true, "\r\nIRFU\u2028", " IRFU ");
}

void LabEditorTest::acronym_holds_one_line() {
    QFETCH(QString, button);
    QFETCH(bool, dropped);
    QFETCH(QString, text);
    QFETCH(QString, acronym);

    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        // The acronym starts empty, so the inserted text is all it holds. The two-line comment is
        // a control: there the line break must survive.
        fill_editor(widgets, {{}, 1, QDate(2012, 6, 1), QDate(2013, 6, 1), "one\ntwo"});
        if (dropped)
            drop_text(widgets.acronym, text);
        else
            paste_text(widgets.acronym, text);
        // Compared in the widget before the save, to show that the breaks are replaced on input
        // and not on storing.
        QCOMPARE(widgets.acronym->text(), acronym);
        widgets.save->click();
    }));
    const QStringList record = slot_record(button);
    // first() and last() need a list with entries, and a slot that was not saved gives an empty
    // one.
    QVERIFY(!record.isEmpty());
    QCOMPARE(record.first(), acronym);
    QCOMPARE(record.last(), QStringLiteral("one\ntwo"));
}

void LabEditorTest::rich_comment_paste_is_stored_as_plain_text_data() {
    QTest::addColumn<QString>("button");

    add_row("current", "c_lab_btn_2");
    add_row("previous", "p_lab_btn_3");
}

void LabEditorTest::rich_comment_paste_is_stored_as_plain_text() {
    QFETCH(QString, button);

    // The bullet character is only in the plain version, since the marker of an HTML list is not
    // part of toPlainText. Finding it in the record shows that the plain text was taken, not the
    // markup with its list, italics and image.
    const QString plain = QStringLiteral("• Seismology\nBuilding 4");
    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        fill_editor(widgets, {"LPS", 1, QDate(2012, 6, 1), QDate(2013, 6, 1), {}});
        paste_rich_text(widgets.comment,
                        "<ul><li><i>Seismology</i></li></ul><p>Building <img src=\"4.png\"> 4</p>",
                        plain);
        widgets.save->click();
    }));
    const QStringList record = slot_record(button);
    QVERIFY(!record.isEmpty());
    QCOMPARE(record.last(), plain);
}

// Supplies a main with the QApplication that widgets need. The moc include follows because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(LabEditorTest)
#include "lab_editor_test.moc"
