/*
 * Types dates into the laboratory editors' date fields with keys, clicks and pastes, and checks
 * what the field shows, which date it keeps and what reaches the slots and the generated file. Two
 * tests are driven by tables: the function ending in _data adds named columns and rows, and the
 * test of the same name fetches them and works the editor that the row's button opens. The helpers
 * at the top turn a row's string into key events, so that one string can be played on several
 * kinds of keyboard. The remaining tests cover a field destroyed while focused and the whole way
 * from typing to the file.
 */
#include "window_parts/date_typing.h"
#include "labs/lab_slots.h"
#include "window_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// How the keys reach the field before they are typed.
enum class Entry { tab, click_on_month, arrows_to_month, paste_over_all, paste_after_typing };
// QFETCH and addColumn pass values through QVariant, which needs the enum declared as a metatype,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Entry)

// How the digits are typed. On French and Belgian AZERTY and on Czech and Slovak QWERTZ the top
// row's digits need Shift, which arrives as a key of its own before each digit and after it; the
// keypad's keys carry the keypad modifier, and Num Lock may be pressed before and after them;
// AltGr or Caps Lock may be pressed alone between two digits.
enum class Keyboard { plain, shift_for_digits, keypad, keypad_num_lock_around, lone_modifiers };
Q_DECLARE_METATYPE(Keyboard)

namespace {

// The start date of the rows that say "unset". It is a real date to the field, so a refused entry
// on such a field must come back to exactly this value.
const QDate unset(1900, 1, 1);
// Year, month and day all differ from those typed over it, so a section that was skipped shows up
// as a leftover 2015, 03 or 04.
const QDate set_before(2015, 3, 4);

// The line edit inside the date field is a child widget; mouse events and font measures have to
// use it, since the field's own rectangle also holds the buttons.
QLineEdit* line_of(QDateEdit* field) {
    return field->findChild<QLineEdit*>();
}

// A click on the middle of the month's digits, as the user points at them.
void click_on_month(QDateEdit* field) {
    QLineEdit* line = line_of(field);
    const QString text = field->text();
    // The month begins just after the first hyphen: in "2015-03-04" the hyphen is at index 4, so
    // the month starts at 5. This relies on the year being shown first.
    const int month_start = text.indexOf(QLatin1Char('-')) + 1;
    const QFontMetrics metrics(line->font());
    // The width of "2015-" plus half the width of "03" puts the click between the month's two
    // digits, whatever the font. The text must not be scrolled for this to hold.
    const int x = line->contentsRect().left() + 2 +
                  metrics.horizontalAdvance(text.left(month_start)) +
                  metrics.horizontalAdvance(text.mid(month_start, 2)) / 2;
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(x, line->height() / 2));
}

// The keys one at a time; "\b" is Backspace and "\x7f" Delete.
void type_keys(QDateEdit* field, const QString& keys, Keyboard keyboard) {
    // Both keypad variants send digits and the hyphen with the keypad modifier; they differ only
    // in the Num Lock clicks before and after the keys.
    const bool keypad =
        keyboard == Keyboard::keypad || keyboard == Keyboard::keypad_num_lock_around;
    // This key comes before any digit, so it meets the field just as it was entered; it must not
    // count as the start of typing.
    if (keyboard == Keyboard::keypad_num_lock_around)
        QTest::keyClick(field, Qt::Key_NumLock);
    // Backspace and Delete are tested first, as they are sent by key code; the digit branches
    // follow, and a hyphen falls through to the plain click unless the keypad is used.
    for (const QChar key : keys) {
        const char ascii = key.toLatin1();
        if (key == QLatin1Char('\b'))
            QTest::keyClick(field, Qt::Key_Backspace);
        else if (key == QChar(0x7f))
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Delete, QString(), Qt::NoModifier);
        else if (key.isDigit() && keyboard == Keyboard::shift_for_digits)
            QTest::keyClick(field, ascii, Qt::ShiftModifier);
        else if (key.isDigit() && keyboard == Keyboard::lone_modifiers) {
            // Each lone key is pressed and released with no text and no modifier, so the digit
            // after it arrives as a plain key. The pair is repeated before every digit, also
            // between two digits of one section.
            for (const Qt::Key lone : {Qt::Key_AltGr, Qt::Key_CapsLock})
                QTest::sendKeyEvent(QTest::Click, field, lone, QString(), Qt::NoModifier);
            QTest::keyClick(field, ascii);
        } else if ((key.isDigit() || key == QLatin1Char('-')) && keypad)
            QTest::keyClick(field, ascii, Qt::KeypadModifier);
        else
            QTest::keyClick(field, ascii);
    }
    if (keyboard == Keyboard::keypad_num_lock_around)
        QTest::keyClick(field, Qt::Key_NumLock);
}

// Select all, then paste, so the text replaces the whole date and not just the current section.
// The system clipboard is overwritten and not restored.
void paste_over_all(QDateEdit* field, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

class DateTypingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { quiet_offscreen_warnings(); }
    // Qt Test calls init and cleanup around each data row, not just each function, so every row
    // starts with a newly opened session.
    void init() { QVERIFY(session_.open()); }
    void cleanup() { session_.close(); }

    void typed_date_is_stored_data();
    void typed_date_is_stored();
    void unfinished_date_keeps_the_editor_open_data();
    void unfinished_date_keeps_the_editor_open();
    void field_destroyed_with_the_focus();
    void typed_dates_reach_the_file();

private:
    WindowSession session_;
};

// Each row gives the text expected before the field is left and the date expected after. They
// differ where a section is still unfinished when the last key has been typed.
void DateTypingTest::typed_date_is_stored_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<Keyboard>("keyboard");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");  // what the field shows after the keys, before it is left
    QTest::addColumn<QDate>("stored");

    const Entry tab = Entry::tab;
    const Keyboard plain = Keyboard::plain;
    const QDate set_date(2011, 6, 15);
    const QDate first_day(1752, 9, 14);
    const QDate last_day(9999, 12, 31);
    // Digits alone give the same date in a later row, so a hyphen typed after a full section must
    // not skip the next one.
    add_row("hyphens, month of two digits", "c_lab_btn_1", "c_begin_date", unset, tab, plain,
            "1999-10-05", "1999-10-05", QDate(1999, 10, 5));
    add_row("hyphens, leading zeros", "p_lab_btn_2", "p_begin_date", unset, tab, plain,
            "2020-09-01", "2020-09-01", QDate(2020, 9, 1));
    add_row("hyphens, the end of a month", "p_lab_btn_2", "p_end_date", unset, tab, plain,
            "2020-11-30", "2020-11-30", QDate(2020, 11, 30));
    // No month starts with 9, so it becomes 09 at once. A day of 1 could still become 10 to 19, so
    // the field shows "2020-09-1" until it is left.
    add_row("one-digit month and day that fill themselves", "c_lab_btn_2", "c_begin_date", unset,
            tab, plain, "2020-9-1", "2020-09-1", QDate(2020, 9, 1));
    // Here the month 1 could still become 10, 11 or 12, so the hyphen ends it as 01; the day 5
    // cannot grow and fills itself.
    add_row("one-digit month and day ended by a hyphen", "p_lab_btn_1", "p_end_date", unset, tab,
            plain, "1999-1-5", "1999-01-05", QDate(1999, 1, 5));
    add_row("digits alone", "c_lab_btn_1", "c_begin_date", unset, tab, plain, "19991005",
            "1999-10-05", QDate(1999, 10, 5));
    add_row("over a date already set", "p_lab_btn_3", "p_begin_date", set_before, tab, plain,
            "1999-10-05", "1999-10-05", QDate(1999, 10, 5));
    // Once the month is 02 the old day 31 does not exist, and the day typed next must still be
    // taken as 28.
    add_row("a February over the 31st", "c_lab_btn_3", "c_begin_date", QDate(2020, 1, 31), tab,
            plain, "1999-02-28", "1999-02-28", QDate(1999, 2, 28));
    // A hyphen with no digit typed in the section must not move on, or 1999 would land in the
    // month; a second hyphen in a row must not skip the month or the day.
    add_row("hyphens before any digit and doubled", "c_lab_btn_1", "c_begin_date", set_before, tab,
            plain, "-1999--10--05", "1999-10-05", QDate(1999, 10, 5));
    // Typing starts in the month, so the year 2015 has to survive.
    add_row("a month and a day over a clicked month", "p_lab_btn_4", "p_end_date", set_before,
            Entry::click_on_month, plain, "10-05", "2015-10-05", QDate(2015, 10, 5));
    add_row("one-digit month and day over a clicked month", "c_lab_btn_4", "c_begin_date",
            set_before, Entry::click_on_month, plain, "7-5", "2015-07-05", QDate(2015, 7, 5));
    add_row("a month and a day over the month reached with the arrow keys", "p_lab_btn_6",
            "p_begin_date", set_before, Entry::arrows_to_month, plain, "12-31", "2015-12-31",
            QDate(2015, 12, 31));
    // The hyphen neither pads the year nor accepts it: the text stays "202-03-04", and leaving the
    // field brings back 2015-03-04.
    add_row("a year of three digits is left as typed, and the date kept", "c_lab_btn_1",
            "c_begin_date", set_before, tab, plain, "202-", "202-03-04", set_before);
    // The digits after the hyphen must not slip into the year, where "20" and "10" would make
    // 2010, nor change the month and day.
    add_row("a year of two digits ended by a hyphen is left as typed", "p_lab_btn_1",
            "p_begin_date", unset, tab, plain, "20-10-05", "20-01-01", unset);
    add_row("a whole date pasted", "p_lab_btn_5", "p_begin_date", unset, Entry::paste_over_all,
            plain, "1999-10-05", "1999-10-05", QDate(1999, 10, 5));

    const Keyboard shifted = Keyboard::shift_for_digits;
    add_row("AZERTY: Shift around each digit, on an unset field", "c_lab_btn_1", "c_begin_date",
            unset, tab, shifted, "1999-10-05", "1999-10-05", QDate(1999, 10, 5));
    add_row("AZERTY: Shift around each digit, over a date", "p_lab_btn_1", "p_end_date", set_date,
            tab, shifted, "1999-10-05", "1999-10-05", QDate(1999, 10, 5));
    add_row("AZERTY: Shift around digits alone", "p_lab_btn_2", "p_begin_date", unset, tab, shifted,
            "20200901", "2020-09-01", QDate(2020, 9, 1));
    add_row("AZERTY: Shift around one-digit month and day", "c_lab_btn_2", "c_begin_date", unset,
            tab, shifted, "1999-1-5", "1999-01-05", QDate(1999, 1, 5));
    add_row("AltGr and Caps Lock pressed alone before each digit", "p_lab_btn_4", "p_end_date",
            set_date, tab, Keyboard::lone_modifiers, "1999-10-05", "1999-10-05",
            QDate(1999, 10, 5));
    add_row("keypad digits and minus", "c_lab_btn_3", "c_begin_date", unset, tab, Keyboard::keypad,
            "1999-10-05", "1999-10-05", QDate(1999, 10, 5));
    add_row("keypad with Num Lock pressed before and after", "p_lab_btn_3", "p_end_date", set_date,
            tab, Keyboard::keypad_num_lock_around, "2020-11-30", "2020-11-30", QDate(2020, 11, 30));

    // After 1, 9, 9 and Backspace the year holds 19, and the next 99 completes 1999.
    add_row("Backspace inside the year", "c_lab_btn_1", "c_begin_date", unset, tab, plain,
            "199\b99-10-05", "1999-10-05", QDate(1999, 10, 5));
    add_row("Backspace inside the month", "p_lab_btn_1", "p_begin_date", set_date, tab, plain,
            "1999-1\b10-05", "1999-10-05", QDate(1999, 10, 5));
    add_row("AZERTY: Backspace inside the year", "p_lab_btn_6", "p_end_date", unset, tab, shifted,
            "199\b99-10-05", "1999-10-05", QDate(1999, 10, 5));
    // The literal is split because a hexadecimal escape takes every hexadecimal digit that
    // follows: "\x7f99" would be read as one character.
    add_row("Delete inside the year", "c_lab_btn_2", "c_begin_date", set_date, tab, plain,
            "19\x7f"
            "99-10-05",
            "1999-10-05", QDate(1999, 10, 5));

    // The year 1752 is complete while the month and day are still 01-01, a date before the first
    // day allowed. The field must hold that state until 09-14 has been typed.
    add_row("the range's first day on an unset field", "c_lab_btn_1", "c_begin_date", unset, tab,
            plain, "1752-09-14", "1752-09-14", first_day);
    add_row("the range's first day over a date", "p_lab_btn_1", "p_begin_date", set_date, tab,
            plain, "1752-09-14", "1752-09-14", first_day);
    // On the way the field passes through 1752-06-15, which is before the range although the
    // finished date is inside it.
    add_row("a later month of the range's first year", "p_lab_btn_2", "p_end_date", set_date, tab,
            plain, "1752-12-01", "1752-12-01", QDate(1752, 12, 1));
    // The years 1700 to 1709 all come before 1752, so the third digit is already refused and "17"
    // remains; nothing typed later changes the text.
    add_row("a year before the range is refused", "c_lab_btn_3", "c_begin_date", unset, tab, plain,
            "1700-01-01", "17-01-01", unset);
    add_row("the range's last day on an unset field", "c_lab_btn_2", "c_begin_date", unset, tab,
            plain, "9999-12-31", "9999-12-31", last_day);
    add_row("the range's last day over a date", "p_lab_btn_3", "p_end_date", set_date, tab, plain,
            "9999-12-31", "9999-12-31", last_day);

    add_row("a whole date pasted over a date typed before", "c_lab_btn_3", "c_begin_date", unset,
            Entry::paste_after_typing, plain, "1999-10-05", "1999-10-05", QDate(1999, 10, 5));
    add_row("a whole date pasted with blanks and a line break", "p_lab_btn_4", "p_begin_date",
            unset, Entry::paste_after_typing, plain, "  1999-10-05\n", "1999-10-05",
            QDate(1999, 10, 5));
    // A refused paste leaves both the text and the date as they were, although the whole text was
    // selected.
    add_row("a text that is no date pasted", "p_lab_btn_5", "p_end_date", set_date,
            Entry::paste_over_all, plain, "next year", "2011-06-15", set_date);
}

// Keys as the user types them into the real field, which is then left with Tab.
void DateTypingTest::typed_date_is_stored() {
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QDate, start);
    QFETCH(Entry, entry);
    QFETCH(Keyboard, keyboard);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QDate, stored);

    // A failing check inside the lambda returns from the lambda alone; Qt Test still records the
    // failure.
    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        auto* date = child<QDateEdit>(editor, field);
        date->setDate(start);
        tab_into(date);
        switch (entry) {
            case Entry::tab: type_keys(date, keys, keyboard); break;
            case Entry::click_on_month:
                click_on_month(date);
                // Without this check a click that missed the month would show up only as a
                // puzzling wrong date.
                QCOMPARE(date->currentSection(), QDateTimeEdit::MonthSection);
                type_keys(date, keys, keyboard);
                break;
            case Entry::arrows_to_month:
                // The limit of six presses keeps a field that never reaches the month from looping
                // forever; the comparison below then fails.
                for (int press = 0;
                     press < 6 && date->currentSection() != QDateTimeEdit::MonthSection; ++press)
                    QTest::keyClick(date, Qt::Key_Right);
                QCOMPARE(date->currentSection(), QDateTimeEdit::MonthSection);
                type_keys(date, keys, keyboard);
                break;
            case Entry::paste_over_all: paste_over_all(date, keys); break;
            case Entry::paste_after_typing:
                // A day typed earlier that is larger than the pasted one.
                type_keys(date, QStringLiteral("2011-06-15"), keyboard);
                // Leaving and entering again settles 2011-06-15 as the field's date, so the paste
                // works on a finished entry, not on one still being typed.
                tab_out_of(date);
                tab_into(date);
                paste_over_all(date, keys);
                break;
        }
        // The text has to be read before Tab, since leaving the field completes or reverts an
        // unfinished section.
        QCOMPARE(date->text(), shown);
        tab_out_of(date);
        QVERIFY(!date->hasFocus());
        QCOMPARE(date->date(), stored);
    }));
}

void DateTypingTest::unfinished_date_keeps_the_editor_open_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("by_enter");  // else a click on "Save and Close"
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");

    const QDate set_date(2011, 6, 15);
    const QString begin = QStringLiteral(
        "Beginning date is not a whole date: type it in full, as year-month-day (for example "
        "1999-10-05).");
    // The message is copied first because replace changes the string it is called on; the two
    // messages differ in their first word alone.
    const QString end = QString(begin).replace(QLatin1String("Beginning"), QLatin1String("Ending"));
    add_row("two digits of the year, Enter", "c_lab_btn_1", "c_begin_date", set_date, "20", true,
            "20-06-15", begin);
    add_row("two digits of the year, Save and Close", "p_lab_btn_1", "p_end_date", set_date, "20",
            false, "20-06-15", end);
    add_row("three digits of the year, Enter", "p_lab_btn_2", "p_begin_date", set_date, "199", true,
            "199-06-15", begin);
    add_row("three digits of the year, Save and Close", "c_lab_btn_2", "c_begin_date", set_date,
            "199", false, "199-06-15", begin);
    add_row("a year of two digits ended by a hyphen, Save and Close", "c_lab_btn_3", "c_begin_date",
            unset, "20-10-05", false, "20-01-01", begin);
}

// The editor stays open, says why and shows the date as typed, with the focus in it; the slot is
// not written.
void DateTypingTest::unfinished_date_keeps_the_editor_open() {
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QDate, start);
    QFETCH(QString, keys);
    QFETCH(bool, by_enter);
    QFETCH(QString, shown);
    QFETCH(QString, message);

    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        // With an acronym typed the slot has something to store, so finding it empty at the end
        // shows that the save was refused.
        type_text(widgets.acronym, QStringLiteral("LPS"));
        auto* date = child<QDateEdit>(editor, field);
        date->setDate(start);
        tab_into(date);
        QTest::keyClicks(date, keys);
        if (by_enter)
            QTest::keyClick(date, Qt::Key_Return);
        else
            QTest::mouseClick(widgets.save, Qt::LeftButton);
        QVERIFY(editor.isVisible());
        const QList<QMessageBox*> boxes = open_boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->text(), message);
        // The box must be gone before the focus is checked, as an open message box may hold the
        // focus itself.
        close_open_boxes();
        // QCOMPARE needs both sides to have the same type, hence the cast to QWidget.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(date));
        QCOMPARE(date->text(), shown);
        // The user finishes the date where the refusal left the focus.
        date->setSelectedSection(QDateTimeEdit::YearSection);
        // Four digits complete the year, so "20-06-15" becomes "1999-06-15", with the month and
        // day untouched.
        QTest::keyClicks(date, QStringLiteral("1999"));
        QVERIFY2(date->text().startsWith(QLatin1String("1999-")), qPrintable(date->text()));
        QVERIFY(shows_whole_date(*date));
    }));
    // The rows use slots 1 to 3. Looking in both arrays also catches a write to the wrong kind of
    // laboratory.
    for (int slot = 1; slot <= 3; ++slot) {
        QVERIFY(labs_current_data_array.is_empty(slot));
        QVERIFY(labs_previous_data_array.is_empty(slot));
    }
}

// A date field destroyed while it has the focus loses the focus once it is no date field any
// more, as an editor's fields may be.
void DateTypingTest::field_destroyed_with_the_focus() {
    auto window = std::make_unique<QWidget>();
    // The window owns the field as its parent; deleting the field first takes it off the window's
    // children, so it is not deleted twice.
    auto* date = new QDateEdit(window.get());
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    type_dates_as_shown(*date);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    date->setFocus();
    QTRY_VERIFY(date->hasFocus());
    // Two digits leave the year unfinished, so the loss of focus during destruction comes while
    // there is still an entry to deal with.
    QTest::keyClicks(date, QStringLiteral("20"));
    delete date;
    // Only the pointer's value is compared; the field is gone and must not be dereferenced.
    QVERIFY(QApplication::focusWidget() != date);
}

// Both editors typed in after a Tab, saved with "Save and Close", and the file generated.
void DateTypingTest::typed_dates_reach_the_file() {
    type_form(*session_.window, {{"first_name", "Ana"},
                                 {"family_name", "Smith"},
                                 {"email", "ana@example.org"},
                                 {"ORCID", "0000-0002-1825-0097"}});
    // The end date is left empty for the current laboratory, while the previous one below has both
    // dates.
    QVERIFY(enter_lab(*session_.window, "c_lab_btn_1", {"LPS", 1, QDate(2020, 9, 1), {}, {}},
                      DateEntry::typed));
    QVERIFY(enter_lab(*session_.window, "p_lab_btn_1",
                      {"IRFU", 1, QDate(1999, 10, 5), QDate(2020, 11, 30), {}}, DateEntry::typed));
    // The slots are checked before the file, which tells a date lost on saving from one lost in
    // generation.
    QCOMPARE(labs_current_data_array.read(1).begin_date, QStringLiteral("2020-09-01"));
    QCOMPARE(labs_previous_data_array.read(1).begin_date, QStringLiteral("1999-10-05"));
    QCOMPARE(labs_previous_data_array.read(1).end_date, QStringLiteral("2020-11-30"));

    // The folder and the file in it are removed when this object goes out of scope.
    QTemporaryDir folder;
    const QByteArray bytes = generate_into(*session_.window, folder.filePath("dates.xml"));
    QVERIFY(!bytes.isEmpty());
    for (const char* line :
         {"<date_begin>1999-10-05</date_begin>", "<date_end>2020-11-30</date_end>",
          "<date_begin>2020-09-01</date_begin>"})
        QVERIFY2(bytes.contains(line), line);
}

QTEST_MAIN(DateTypingTest)
#include "date_typing_test.moc"
