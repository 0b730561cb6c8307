// The file must not depend on the user's locale. Qt reads the system locale once per process, so
// ctest runs this program once per locale, each time with its own LC_ALL.
#include "app/main_window.h"
#include "golden.h"
#include "labs/lab_slots.h"
#include "window_test_support.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Locales whose own digits are not ASCII; an unfixed date would be written with them.
const QStringList native_digit_locales = {"ar_SA", "ur_IN", "ne_NP"};

// Why this run cannot show what it is for; empty when the locale that LC_ALL asks for is in
// effect. Windows, for one, takes the locale from its regional settings and ignores LC_ALL.
QString locale_not_in_effect() {
    const QString asked = QString::fromLocal8Bit(qgetenv("LC_ALL")).section(QLatin1Char('.'), 0, 0);
    if (asked.isEmpty())
        return QString();  // run by hand: whatever the system locale is, the file stays the same
    const QLocale system = QLocale::system();
    if (system.name() != asked)
        return QStringLiteral(
                   "LC_ALL asks for %1 but the system locale is %2: this platform "
                   "does not take its locale from LC_ALL")
            .arg(asked, system.name());
    if (native_digit_locales.contains(asked) && system.zeroDigit() == QLatin1Char('0'))
        return QStringLiteral("this system writes ASCII digits for %1, so the run shows nothing")
            .arg(asked);
    return QString();
}

struct TypedLab {
    const char* button;
    LabInput lab;
};

// Slot order is not date order in either group, so an ordering that read no date would show;
// the names change under a Turkish or Greek case mapping, or one that is not Unicode's.
const std::vector<std::pair<QString, QString>> typed_person = {
    {"first_name", "ipek IRMAK"},
    {"family_name", "άλφα ΚΥΡΙΑΚΟΣ"},
    {"state", "inactive"},
    {"email", "ipek@example.org"},
    {"phone", "+90 212 555 0101"},
    {"comments_contact", "Istanbul, 2019.\nİzmir, 2020."},
    {"ORCID", "0000-0002-1825-0097"},
    {"ISNI", "0000 0001 2103 2683"},
    {"link_name_1", "Işık page"},
    {"link_url_1", "https://example.org/isik"},
};

const TypedLab typed_labs[] = {
    {"c_lab_btn_1", {"İTÜ", 1, QDate(2019, 3, 1), {}, "Main"}},
    {"c_lab_btn_2", {"ΕΚΠΑ", 0, QDate(2016, 11, 30), {}, {}}},
    {"c_lab_btn_3", {"IRFU", 2, QDate(2021, 1, 31), {}, {}}},
    {"c_lab_btn_4", {"LPS", 3, QDate(2016, 12, 1), {}, {}}},
    {"p_lab_btn_1", {"ODTÜ", 4, QDate(2012, 9, 1), QDate(2015, 8, 31), {}}},
    {"p_lab_btn_2", {"CERN", 5, QDate(2004, 2, 1), QDate(2006, 7, 14), {}}},
    {"p_lab_btn_3", {"ΑΠΘ", 6, QDate(2010, 10, 10), QDate(2012, 1, 1), {}}},
    {"p_lab_btn_4", {"DESY", 1, QDate(2004, 1, 31), QDate(2004, 12, 31), {}}},
    {"p_lab_btn_5", {"INFN", 2, QDate(1999, 5, 5), QDate(2003, 3, 3), "Thesis"}},
    {"p_lab_btn_6", {"KEK", 3, QDate(2007, 6, 15), QDate(2009, 9, 9), {}}},
};

}  // namespace

class LocaleWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void editor_dates_show_and_store_ascii_digits_data();
    void editor_dates_show_and_store_ascii_digits();
    void unset_dates_are_refused_data();
    void unset_dates_are_refused();
    void typed_form_gives_the_file_of_the_c_locale();

private:
    WindowSession session_;
};

void LocaleWindowTest::initTestCase() {
    const QString refusal = locale_not_in_effect();
    if (!refusal.isEmpty())
        QSKIP(qPrintable(refusal));
    quiet_offscreen_warnings();
    isolate_settings();
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void LocaleWindowTest::init() {
    QVERIFY(session_.open());
}

void LocaleWindowTest::cleanup() {
    session_.close();
}

void LocaleWindowTest::editor_dates_show_and_store_ascii_digits_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("dates");  // as stored: begin, then end

    add_row("current", "c_lab_btn_2", QStringList{"2019-03-01"});
    add_row("previous", "p_lab_btn_3", QStringList{"2004-01-31", "2006-07-14"});
}

void LocaleWindowTest::editor_dates_show_and_store_ascii_digits() {
    QFETCH(QString, button);
    QFETCH(QStringList, dates);

    const LabInput lab{"LAB",
                       1,
                       QDate::fromString(dates.first(), Qt::ISODate),
                       QDate::fromString(dates.last(), Qt::ISODate),
                       {}};
    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        QCOMPARE(widgets.begin_date->text(), QStringLiteral("1900-01-01"));
        if (widgets.end_date != nullptr)
            QCOMPARE(widgets.end_date->text(), QStringLiteral("1900-01-01"));
        fill_editor(widgets, lab, DateEntry::typed);
        QStringList shown = {widgets.begin_date->text()};
        if (widgets.end_date != nullptr)
            shown << widgets.end_date->text();
        QCOMPARE(shown, dates);
        widgets.save->click();
        QVERIFY(!editor.isVisible());
    }));
    const int number = button.right(1).toInt();
    QStringList stored;
    if (button.startsWith(QLatin1String("c_"))) {
        QVERIFY(!labs_current_data_array.is_empty(number));
        stored << labs_current_data_array.read(number).begin_date;
    } else {
        QVERIFY(!labs_previous_data_array.is_empty(number));
        const PreviousLabRecord& record = labs_previous_data_array.read(number);
        stored << record.begin_date << record.end_date;
    }
    QCOMPARE(stored, dates);
}

void LocaleWindowTest::unset_dates_are_refused_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("begin_date");
    QTest::addColumn<QString>("message");

    const QString begin_message = "Beginning date is mandatory!\nWe need this for DOI";
    add_row("current, beginning", "c_lab_btn_1", QDate(1900, 1, 1), begin_message);
    add_row("previous, beginning", "p_lab_btn_1", QDate(1900, 1, 1), begin_message);
    add_row("previous, ending", "p_lab_btn_1", QDate(2012, 6, 1),
            "Ending date is mandatory!\nWe need this for DOI");
}

void LocaleWindowTest::unset_dates_are_refused() {
    QFETCH(QString, button);
    QFETCH(QDate, begin_date);
    QFETCH(QString, message);

    QVERIFY(work_editor(*session_.window, button, [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        fill_editor(widgets, {"LPS", 1, begin_date, QDate(1900, 1, 1), {}}, DateEntry::typed);
        widgets.save->click();
        const QList<QMessageBox*> boxes = open_boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->text(), message);
        QVERIFY(editor.isVisible());
    }));
    QVERIFY(labs_current_data_array.is_empty(1));
    QVERIFY(labs_previous_data_array.is_empty(1));
}

void LocaleWindowTest::typed_form_gives_the_file_of_the_c_locale() {
    type_form(*session_.window, typed_person);
    for (const TypedLab& typed : typed_labs)
        QVERIFY2(enter_lab(*session_.window, typed.button, typed.lab, DateEntry::typed),
                 typed.button);

    QTemporaryDir folder;
    const QByteArray bytes = generate_into(*session_.window, folder.filePath("locale.xml"));
    QVERIFY(!bytes.isEmpty());

    // Only the C locale may write the reference.
    const QString golden = QStringLiteral("locale_typed_form.xml");
    const QByteArray expected = QLocale::system().name() == QLatin1String("C")
                                    ? golden_bytes(golden, bytes)
                                    : golden_bytes(golden);
    QCOMPARE(bytes, expected);
}

QTEST_MAIN(LocaleWindowTest)
#include "locale_window_test.moc"
