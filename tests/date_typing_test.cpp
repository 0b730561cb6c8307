/*
 * Types dates into the date fields of the laboratory editors and follows them to the stored date,
 * the laboratory slots and the generated XML. For each row, typed_date_is_stored() sets a start
 * date in an open editor, enters the field with Tab, goes to the wanted part of the date and sends
 * the keys. It compares the shown text while the field still has the focus and the date once it
 * has left, because leaving the field may complete or undo what was typed.
 * typed_dates_reach_the_file() takes the whole way with an editor of each kind.
 */
#include "labs/lab_slots.h"
#include "window_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// How the keys reach the field before they are typed.
enum class Entry { tab, click_on_month, arrows_to_month, paste_over_all };
// Lets the test table hold an Entry. The macro specialises a template of Qt's and has to stand at
// global scope, which is why Entry is not in the unnamed namespace below.
Q_DECLARE_METATYPE(Entry)

namespace {

const QDate unset(1900, 1, 1);
// Year, month and day all differ, so the result shows which parts the keys left alone.
const QDate set_before(2015, 3, 4);

// The date edit's own accessor for its line edit is protected, so the line is found as a child.
// Mouse events must go to it, since it covers the text.
QLineEdit* line_of(QDateEdit* field) {
    return field->findChild<QLineEdit*>();
}

// A click on the middle of the month's digits, as the user points at them.
void click_on_month(QDateEdit* field) {
    QLineEdit* line = line_of(field);
    const QString text = field->text();
    // In "2015-03-04" the first hyphen is at 4, so the month starts at 5.
    const int month_start = text.indexOf(QLatin1Char('-')) + 1;
    const QFontMetrics metrics(line->font());
    // For "2015-03-04" this is the left edge, 2 pixels, the width of "2015-" and half the width of
    // "03". Measuring with the line's own font keeps the click on the month whatever font the
    // machine has.
    const int x = line->contentsRect().left() + 2 +
                  metrics.horizontalAdvance(text.left(month_start)) +
                  metrics.horizontalAdvance(text.mid(month_start, 2)) / 2;
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(x, line->height() / 2));
}

}  // namespace

class DateTypingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { quiet_offscreen_warnings(); }
    void init() { QVERIFY(session_.open()); }
    void cleanup() { session_.close(); }

    void typed_date_is_stored_data();
    void typed_date_is_stored();
    void typed_dates_reach_the_file();

private:
    WindowSession session_;
};

void DateTypingTest::typed_date_is_stored_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");  // what the field shows after the keys, before it is left
    QTest::addColumn<QDate>("stored");

    const Entry tab = Entry::tab;
    add_row("hyphens, month of two digits", "c_lab_btn_1", "c_begin_date", unset, tab, "1999-10-05",
            "1999-10-05", QDate(1999, 10, 5));
    add_row("hyphens, leading zeros", "p_lab_btn_2", "p_begin_date", unset, tab, "2020-09-01",
            "2020-09-01", QDate(2020, 9, 1));
    add_row("hyphens, the end of a month", "p_lab_btn_2", "p_end_date", unset, tab, "2020-11-30",
            "2020-11-30", QDate(2020, 11, 30));
    // No month begins with 9, so it becomes 09 at once. The day 1 could still grow to 10 or more,
    // so it is shown as typed until the field is left.
    add_row("one-digit month and day that fill themselves", "c_lab_btn_2", "c_begin_date", unset,
            tab, "2020-9-1", "2020-09-1", QDate(2020, 9, 1));
    // Here the month 1 could become 10 to 12, and it is the hyphen that ends it. No day begins
    // with 5, so the day is shown as 05 without waiting.
    add_row("one-digit month and day ended by a hyphen", "p_lab_btn_1", "p_end_date", unset, tab,
            "1999-1-5", "1999-01-05", QDate(1999, 1, 5));
    add_row("digits alone", "c_lab_btn_1", "c_begin_date", unset, tab, "19991005", "1999-10-05",
            QDate(1999, 10, 5));
    add_row("over a date already set", "p_lab_btn_3", "p_begin_date", set_before, tab, "1999-10-05",
            "1999-10-05", QDate(1999, 10, 5));
    // With 1999 and 02 typed, the old day 31 does not exist in that month; this must not stop the
    // entry before the new day is typed.
    add_row("a February over the 31st", "c_lab_btn_3", "c_begin_date", QDate(2020, 1, 31), tab,
            "1999-02-28", "1999-02-28", QDate(1999, 2, 28));
    // A hyphen with no digit typed before it in its part must not skip that part.
    add_row("hyphens before any digit and doubled", "c_lab_btn_1", "c_begin_date", set_before, tab,
            "-1999--10--05", "1999-10-05", QDate(1999, 10, 5));
    // The keys hold no year, so 2015 has to remain from the start date.
    add_row("a month and a day over a clicked month", "p_lab_btn_4", "p_end_date", set_before,
            Entry::click_on_month, "10-05", "2015-10-05", QDate(2015, 10, 5));
    add_row("one-digit month and day over a clicked month", "c_lab_btn_4", "c_begin_date",
            set_before, Entry::click_on_month, "7-5", "2015-07-05", QDate(2015, 7, 5));
    add_row("a month and a day over the month reached with the arrow keys", "p_lab_btn_6",
            "p_begin_date", set_before, Entry::arrows_to_month, "12-31", "2015-12-31",
            QDate(2015, 12, 31));
    // Three digits make no whole year, so leaving the field brings back the date it had before.
    add_row("a year of three digits keeps its hyphen, then goes back", "c_lab_btn_1",
            "c_begin_date", set_before, tab, "202-", "202-03-04", set_before);
    add_row("a whole date pasted", "p_lab_btn_5", "p_begin_date", unset, Entry::paste_over_all,
            "1999-10-05", "1999-10-05", QDate(1999, 10, 5));
}

// Keys as the user types them into the real field, which is then left with Tab.
void DateTypingTest::typed_date_is_stored() {
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QDate, start);
    QFETCH(Entry, entry);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QDate, stored);

    // A failed check inside the lambda returns from the lambda alone, but it is recorded and fails
    // the row.
    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        auto* date = child<QDateEdit>(editor, field);
        // Set before the focus arrives, so the field is entered with the start date already
        // showing.
        date->setDate(start);
        tab_into(date);
        switch (entry) {
            case Entry::tab: QTest::keyClicks(date, keys); break;
            case Entry::click_on_month:
                click_on_month(date);
                // Tells a click that missed the month from a fault in the typing.
                QCOMPARE(date->currentSection(), QDateTimeEdit::MonthSection);
                QTest::keyClicks(date, keys);
                break;
            case Entry::arrows_to_month:
                // Stops as soon as the month is reached. The limit of 6 presses makes a field that
                // ignores the arrow keys fail the check below instead of looping for ever.
                for (int press = 0;
                     press < 6 && date->currentSection() != QDateTimeEdit::MonthSection; ++press)
                    QTest::keyClick(date, Qt::Key_Right);
                QCOMPARE(date->currentSection(), QDateTimeEdit::MonthSection);
                QTest::keyClicks(date, keys);
                break;
            case Entry::paste_over_all:
                QApplication::clipboard()->setText(keys);
                // Selects the whole text first, so the paste replaces the date and is not inserted
                // into it.
                QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(date, Qt::Key_V, Qt::ControlModifier);
                break;
        }
        QCOMPARE(date->text(), shown);
        tab_out_of(date);
        // The stored date counts only once the focus has really gone.
        QVERIFY(!date->hasFocus());
        QCOMPARE(date->date(), stored);
    }));
}

// Both editors typed in after a Tab, saved with "Save and Close", and the file generated.
void DateTypingTest::typed_dates_reach_the_file() {
    type_form(*session_.window, {{"first_name", "Ana"},
                                 {"family_name", "Smith"},
                                 {"email", "ana@example.org"},
                                 {"ORCID", "0000-0002-1825-0097"}});
    // The three dates of this test differ, so none can be mistaken for another in the slots or in
    // the file.
    QVERIFY(enter_lab(*session_.window, "c_lab_btn_1", {"LPS", 1, QDate(2020, 9, 1), {}, {}},
                      DateEntry::typed));
    QVERIFY(enter_lab(*session_.window, "p_lab_btn_1",
                      {"IRFU", 1, QDate(1999, 10, 5), QDate(2020, 11, 30), {}}, DateEntry::typed));
    // Slots count from 1, like the buttons: c_lab_btn_1 fills slot 1.
    QCOMPARE(labs_current_data_array.read(1).begin_date, QStringLiteral("2020-09-01"));
    QCOMPARE(labs_previous_data_array.read(1).begin_date, QStringLiteral("1999-10-05"));
    QCOMPARE(labs_previous_data_array.read(1).end_date, QStringLiteral("2020-11-30"));

    QTemporaryDir folder;
    const QByteArray bytes = generate_into(*session_.window, folder.filePath("dates.xml"));
    QVERIFY(!bytes.isEmpty());
    // Both kinds of laboratory use date_begin, and the dates tell them apart. The order of the
    // lines in the file is not checked.
    for (const char* line :
         {"<date_begin>1999-10-05</date_begin>", "<date_end>2020-11-30</date_end>",
          "<date_begin>2020-09-01</date_begin>"})
        QVERIFY2(bytes.contains(line), line);
}

QTEST_MAIN(DateTypingTest)
#include "date_typing_test.moc"
