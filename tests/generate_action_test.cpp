/*
 * Drives the main window through its own widgets and checks what a click on its button box leads
 * to: a refusal, questions about empty fields, a save dialog, a file on disk and a message box. A
 * test fills the form, puts laboratories into the global slot arrays directly or through the lab
 * editor, then calls generate(), which scripts the dialogs, clicks and returns what was seen.
 * expected_bytes() supplies the reference content by running the document generator on the same
 * values and on the slot arrays as they stand, so laboratories have to be stored before it is
 * called. Tests about special characters look for literal XML fragments instead. init() and
 * cleanup() give each test its own folder and window.
 */
#include "app/main_window.h"
#include "document/generation.h"
#include "held_file.h"
#include "labs/lab_slots.h"
#include "small_disk.h"
#include "window_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

// Lets QList<Answer> serve as a test data column in questions_data() and be fetched in
// questions(). The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Answer)

namespace {

using FieldValues = std::vector<std::pair<QString, QString>>;

// The form as the window's fields hold it, read the way the window reads it.
PersonForm person_form(const FieldValues& values) {
    PersonForm form;
    // Ties the object name of a window field to the form member it fills; "comments_contact" is
    // the one name that differs from its member by more than case or underscores. A name found
    // neither here nor among the link fields below is ignored without notice.
    const std::pair<const char*, QString PersonForm::*> fields[] = {
        {"first_name", &PersonForm::first_name},
        {"family_name", &PersonForm::family_name},
        {"state", &PersonForm::state},
        {"email", &PersonForm::email},
        {"phone", &PersonForm::phone},
        {"comments_contact", &PersonForm::comments},
        {"ORCID", &PersonForm::orcid},
        {"ISNI", &PersonForm::isni},
        {"ResearcherID", &PersonForm::researcher_id},
        {"ScopusAuthorID", &PersonForm::scopus_author_id}};
    // Values are copied untrimmed, so blanks such as those in " Élodie " reach the generator as
    // they would from the field. If a name occurs twice, the later value wins.
    for (const auto& [name, value] : values) {
        for (const auto& [field, member] : fields) {
            if (name == QLatin1String(field))
                form.*member = value;
        }
        // Link fields count from 1 and the array from 0, so "link_url_4" fills links[3].
        for (int number = 1; number <= 4; ++number) {
            if (name == QStringLiteral("link_name_%1").arg(number))
                form.links[number - 1].name = value;
            if (name == QStringLiteral("link_url_%1").arg(number))
                form.links[number - 1].url = value;
        }
    }
    return form;
}

QByteArray expected_bytes(const FieldValues& values) {
    // Reads the global laboratory arrays at the moment of the call. Labs stored later are missing
    // from the result, and values must be what the fields hold when the file is written.
    return generate_import_document(person_form(values), labs_current_data_array,
                                    labs_previous_data_array)
        .document.serialise();
}

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives the same empty array as an empty file, so two results
    // that are equal prove nothing until one is known to hold something.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList folder_entries(const QString& path) {
    // Hidden and system entries are listed too, so a temporary file left behind by a save makes
    // the comparison with the expected names fail.
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}

void write_bytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Opening for writing empties an existing file. A failure ends the whole test program, since
    // the checks that follow would judge a file that was never prepared.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot prepare %s", qPrintable(path));
}

// Names and recommended fields given, so that only what a case changes stands in the way.
const FieldValues complete_person = {{"first_name", "Ana"},
                                     {"family_name", "Smith"},
                                     {"email", "ana@example.org"},
                                     {"ORCID", "0000-0002-1825-0097"}};

void store_current_lab(int number, const QString& comments = {}) {
    // Goes straight to the slot array without opening the lab editor. Storing to a slot already in
    // use replaces its laboratory, which refusal_leads_to_every_field() relies on for slot 1.
    labs_current_data_array.store(number, {"LPS", 1, "researcher", "2015-09-01", comments});
}

// What one click on Generate showed. An empty path cancels the save dialog; an existing folder
// keeps the proposed name and saves it there.
struct GenerateRun {
    // Texts of the questions in the order they came up; empty when none was asked.
    QStringList asked;
    std::vector<AskedQuestion> questions;
    // Stays false when a refusal or an answer to a question ended the click before a file could be
    // chosen.
    bool dialog_opened = false;
    QString proposal;
    QString caption;
    QStringList filters;
    // Only compared with the window, never owned.
    QWidget* dialog_parent = nullptr;
    // Whether choosing the file brought up the question about replacing an existing one. A
    // cancelled dialog leaves it false.
    bool replace_asked = false;
};

// Both helpers have to exist before the click, because the questions and the save dialog open
// while the click is still being handled. The handler fills run by reference, and the answers are
// used up in the order given.
GenerateRun generate(const QWidget& window, const QString& path, std::vector<Answer> answers = {},
                     const std::function<void(QFileDialog&)>& before_choosing = {}) {
    GenerateRun run;
    const QuestionScript questions(std::move(answers));
    const ModalAnswer dialog = when_open<QFileDialog>([&](QFileDialog& file_dialog) {
        run.dialog_opened = true;
        // The proposal is read before anything is chosen, as save_as() puts another name into the
        // dialog.
        run.proposal = proposed_name(file_dialog);
        run.caption = file_dialog.windowTitle();
        run.filters = file_dialog.nameFilters();
        run.dialog_parent = file_dialog.parentWidget();
        // Gives a test the open dialog before the choice is made; failed_save() uses it to connect
        // to the dialog's signal.
        if (before_choosing)
            before_choosing(file_dialog);
        // An empty path must be tested first, since it is no folder and would otherwise end up in
        // save_as(). Whether path is a folder is decided now, with the dialog open: a folder
        // created only during the choice still takes the save_as() branch.
        if (path.isEmpty())
            file_dialog.reject();
        else if (QFileInfo(path).isDir())
            run.replace_asked = save_in(file_dialog, path);
        else
            run.replace_asked = save_as(file_dialog, path);
    });
    click(window, "buttonBox");
    // Read after the click has returned, when every question of this run has been answered.
    run.asked = questions.asked();
    run.questions = questions.questions();
    return run;
}

}  // namespace

// Qt Test runs initTestCase() once, and init() and cleanup() around each test and each data row. A
// slot whose name ends in _data fills the table for the test of the same name.
class GenerateActionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saves_the_generated_document();
    void proposal_data();
    void proposal();
    void path_is_used_as_given();
    void cancelled_dialog_writes_and_shows_nothing();
    void existing_file_is_replaced_whole();
    void failed_save_data();
    void failed_save();
    void refusals_data();
    void refusals();
    void questions_data();
    void questions();
    void full_disk_keeps_the_old_file_and_a_retry_succeeds();
    void held_file_keeps_the_old_file_and_a_retry_succeeds();
    void comments_reach_the_file_as_typed();
    void single_current_lab_in_slot_3_passes();
    void same_form_twice_gives_identical_files();
    void pasted_line_breaks_stay_out_of_the_file();
    void refusal_selects_the_character_data();
    void refusal_selects_the_character();
    void refusal_leads_to_every_field_data();
    void refusal_leads_to_every_field();

private:
    // Only builds the name inside the test's folder; nothing is created.
    QString path(const QString& name) const { return folder_->filePath(name); }
    void leave_tab_and_focus();

    // Held by pointer so that init() can make a new folder for each test. Destroying it deletes
    // the folder with its contents.
    std::unique_ptr<QTemporaryDir> folder_;
    WindowSession session_;
};

void GenerateActionTest::initTestCase() {
    // These settings apply to the whole program and have to be in place before init() opens the
    // first window.
    quiet_offscreen_warnings();
    isolate_settings();
    // The toolkit's own dialog, whose widgets a test can reach, on every platform.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void GenerateActionTest::init() {
    // A failed check here keeps the test itself from running. Some rows store no laboratory and
    // expect a refusal for it, so the slot arrays must be empty again once the session is open.
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QVERIFY(session_.open());
}

void GenerateActionTest::cleanup() {
    // Also runs after a failed or skipped test. The window goes first, while the folder it may
    // have saved to still exists.
    session_.close();
    folder_.reset();
}

// Start elsewhere, so that a refusal visibly takes the user to its field.
void GenerateActionTest::leave_tab_and_focus() {
    // Tab 2 holds the link fields. A refusal about link_url_1 stays on this tab, but the focus
    // still has to move, because it starts on link_name_1.
    child<QTabWidget>(*session_.window, "tabWidget")->setCurrentIndex(2);
    widget_named(*session_.window, "link_name_1")->setFocus();
}

void GenerateActionTest::saves_the_generated_document() {
    // Covers awkward input in one form: blanks around a name, letters outside ASCII, markup
    // characters, a tab and line breaks in the comments, a gap at link 2, and a fourth link with a
    // URL but no name.
    const FieldValues values = {
        {"first_name", " Élodie "},
        {"family_name", "Dupré-Łukasiewicz"},
        {"state", "retired"},
        {"email", "elodie@example.org"},
        {"phone", "+33 1 23 45 67 89"},
        {"comments_contact", "  Works on muons.\n\tSecond line: <b> & \"quotes\"\n"},
        {"ORCID", "0000-0002-1825-0097"},
        {"ISNI", "0000 0001 2103 2683"},
        {"ResearcherID", "A-1234-2010"},
        {"ScopusAuthorID", "7004212771"},
        {"link_name_1", "Professional page"},
        {"link_url_1", "https://example.org/~elodie"},
        {"link_name_3", "Project Ω"},
        {"link_url_3", "https://example.org/project?a=1&b=2"},
        {"link_url_4", "https://example.org/url-without-name"}};
    type_form(*session_.window, values);
    // The laboratories go through the editor here, not store_current_lab(), so the path from the
    // editor's widgets to the file is covered as well. Current slot 2 stays empty between two used
    // ones.
    QVERIFY(enter_lab(*session_.window, "c_lab_btn_1",
                      {" LPS ", 1, QDate(2015, 9, 1), {}, "Main lab"}));
    QVERIFY(enter_lab(*session_.window, "c_lab_btn_3", {"IRFU", 0, QDate(2012, 1, 31), {}, {}}));
    QVERIFY(enter_lab(*session_.window, "p_lab_btn_2",
                      {"CERN", 3, QDate(2008, 1, 1), QDate(2011, 12, 31), "two\nlines"}));
    // Taken only now, since the generator reads the laboratories entered above.
    const QByteArray expected = expected_bytes(values);
    // The name is trimmed and its accents are dropped, so " Élodie " gives "Elodie". Letters after
    // the first are lower-cased, and Ł has no decomposition into a base letter and an accent, so
    // "Dupré-Łukasiewicz" becomes "Dupre-łukasiewicz".
    const QString proposal = QStringLiteral("EXPER_Elodie_Dupre-łukasiewicz.xml");
    const QString target = path(proposal);

    QByteArray on_disk_when_shown;
    // Reads the file at the moment the success box appears. If the box came before the data was
    // completely on disk, on_disk_when_shown would differ from expected.
    const BoxShownProbe saved_box("The XML was saved!",
                                  [&] { on_disk_when_shown = file_bytes(target); });
    // Passing the folder keeps the proposed name, so this also shows that the proposal can be
    // saved as it is.
    const GenerateRun run = generate(*session_.window, folder_->path());

    QVERIFY(run.asked.isEmpty());
    QVERIFY(run.dialog_opened);
    QCOMPARE(run.caption, QStringLiteral("Save File"));
    QCOMPARE(run.filters, QStringList{"Text Files (*.xml)"});
    QCOMPARE(run.dialog_parent, session_.window.get());
    QCOMPARE(run.proposal, proposal);
    QVERIFY(!run.replace_asked);
    QCOMPARE(file_bytes(target), expected);
    QCOMPARE(saved_box.shown(), 1);
    QCOMPARE(on_disk_when_shown, expected);

    // The box is still open although generate() has returned, so it does not block the window.
    const QList<QMessageBox*> boxes = open_boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->windowTitle(), QStringLiteral("Info"));
    QCOMPARE(boxes.first()->icon(), QMessageBox::Information);
    // Plain text keeps a message from being read as markup.
    QCOMPARE(boxes.first()->textFormat(), Qt::PlainText);
    QCOMPARE(boxes.first()->parentWidget(), session_.window.get());
    QCOMPARE(folder_entries(folder_->path()), QStringList{proposal});

    // Generating reads the form and changes nothing in it.
    for (const auto& [name, value] : values) {
        // The name must still have the blanks that the proposed file name dropped.
        const QWidget* field = widget_named(*session_.window, name);
        if (const auto* line = qobject_cast<const QLineEdit*>(field))
            QCOMPARE(line->text(), value);
        else if (const auto* edit = qobject_cast<const QTextEdit*>(field))
            QCOMPARE(edit->toPlainText(), value);
    }
}

void GenerateActionTest::proposal_data() {
    QTest::addColumn<QString>("first_name");
    QTest::addColumn<QString>("family_name");
    QTest::addColumn<QString>("proposal");

    add_row("plain", "Ana", "Smith", "EXPER_Ana_Smith.xml");
    add_row("accented", "Élodie", "Smith", "EXPER_Elodie_Smith.xml");
    // Each separator turns into an underscore, and letters after the first of a name become lower
    // case: "A/B" gives "A_b" and "C:D" gives "C_d". The next row does the same for the other
    // characters that Windows file names exclude.
    add_row("slash and colon", "A/B", "C:D", "EXPER_A_b_C_d.xml");
    add_row("other separators", "A\\B", "C*D?E\"F<G>H|I", "EXPER_A_b_C_d_e_f_g_h_i.xml");
}

void GenerateActionTest::proposal() {
    QFETCH(QString, first_name);
    QFETCH(QString, family_name);
    QFETCH(QString, proposal);

    type_form(*session_.window, complete_person);
    // Replaces the two names set just before and keeps the e-mail and ORCID, so no question comes
    // up ahead of the dialog.
    type_form(*session_.window, {{"first_name", first_name}, {"family_name", family_name}});
    store_current_lab(1);
    // The empty path cancels the dialog: only the proposal matters here, and no file is written.
    const GenerateRun run = generate(*session_.window, QString());
    QVERIFY(run.dialog_opened);
    QCOMPARE(run.proposal, proposal);
}

void GenerateActionTest::path_is_used_as_given() {
    type_form(*session_.window, complete_person);
    store_current_lab(1);
    // The dialog's filter names *.xml, yet no extension may be added to a name typed without one.
    const GenerateRun run = generate(*session_.window, path("no_extension"));
    QVERIFY(run.dialog_opened);
    QCOMPARE(folder_entries(folder_->path()), QStringList{"no_extension"});
    QCOMPARE(file_bytes(path("no_extension")), expected_bytes(complete_person));
}

void GenerateActionTest::cancelled_dialog_writes_and_shows_nothing() {
    // E-mail and ORCID are left out on purpose, so that both questions come up on each click.
    type_form(*session_.window, {{"first_name", "Ana"}, {"family_name", "Smith"}});
    store_current_lab(2);
    const QStringList both = {"Are you sure to leave no email?", "Are you sure to leave no ORCID?"};

    // The callback does nothing; the probe only counts how often the success box appears, over
    // both clicks.
    const BoxShownProbe saved_box("The XML was saved!", [] {});
    const GenerateRun first = generate(*session_.window, QString(), {Answer::yes, Answer::yes});
    QCOMPARE(first.asked, both);
    QVERIFY(first.dialog_opened);
    QVERIFY(open_boxes().isEmpty());
    QVERIFY(folder_entries(folder_->path()).isEmpty());

    // Nothing is remembered from one click to the next.
    const GenerateRun second = generate(*session_.window, QString(), {Answer::yes, Answer::yes});
    QCOMPARE(second.asked, both);
    QVERIFY(second.dialog_opened);
    QVERIFY(open_boxes().isEmpty());
    QCOMPARE(saved_box.shown(), 0);
    QVERIFY(folder_entries(folder_->path()).isEmpty());
}

void GenerateActionTest::existing_file_is_replaced_whole() {
    type_form(*session_.window, complete_person);
    store_current_lab(1);
    const QString target = path("EXPER_Ana_Smith.xml");
    // Any old x left behind the new content would make the byte comparison below fail.
    write_bytes(target, QByteArray(20000, 'x'));

    const GenerateRun run = generate(*session_.window, folder_->path());
    QVERIFY(run.replace_asked);
    QCOMPARE(file_bytes(target), expected_bytes(complete_person));
    QCOMPARE(folder_entries(folder_->path()), QStringList{"EXPER_Ana_Smith.xml"});
}

void GenerateActionTest::failed_save_data() {
    QTest::addColumn<bool>("target_is_folder");

    // Neither target can be written as a file, whatever rights the user has: the first name
    // belongs to a folder, the second lies below something that is not a folder.
    QTest::newRow("target is a folder") << true;
    QTest::newRow("parent folder is a regular file") << false;
}

void GenerateActionTest::failed_save() {
    QFETCH(bool, target_is_folder);

    type_form(*session_.window, complete_person);
    store_current_lab(1);
    const QByteArray old_bytes = "<old>kept as it was</old>\n";
    QString target;
    QString old_file;
    std::function<void(QFileDialog&)> before_choosing;
    if (target_is_folder) {
        target = path("EXPER_Ana_Smith.xml");
        old_file = target + QStringLiteral("/inside.xml");
        // The dialog never hands back a folder, so the folder appears as the choice is made.
        before_choosing = [&](QFileDialog& dialog) {
            // fileSelected is emitted while the dialog is being accepted, so the folder exists by
            // the time the window tries to write. The lambdas capture target and old_file by
            // reference, which holds because both outlive the generate() call below.
            QObject::connect(&dialog, &QFileDialog::fileSelected, [&] {
                QDir().mkpath(target);
                write_bytes(old_file, old_bytes);
            });
        };
    } else {
        // "notes" is a regular file, so "notes/EXPER_Ana_Smith.xml" has no folder to be created
        // in.
        old_file = path("notes");
        target = old_file + QStringLiteral("/EXPER_Ana_Smith.xml");
        write_bytes(old_file, old_bytes);
    }

    const BoxShownProbe saved_box("The XML was saved!", [] {});
    const GenerateRun run = generate(*session_.window, target, {}, before_choosing);
    QVERIFY(run.dialog_opened);

    const QList<QMessageBox*> boxes = open_boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->windowTitle(), QStringLiteral("Error!"));
    QCOMPARE(boxes.first()->icon(), QMessageBox::Critical);
    // The message shows the path in the platform's own form, with backslashes on Windows, so
    // target has to be converted before the search.
    QVERIFY2(boxes.first()->text().contains(QDir::toNativeSeparators(target)),
             qPrintable(boxes.first()->text()));
    QCOMPARE(saved_box.shown(), 0);
    // In both cases the file that stood in the way must keep its content.
    QCOMPARE(file_bytes(old_file), old_bytes);
    const QString left = target_is_folder ? "EXPER_Ana_Smith.xml" : "notes";
    // Nothing but the obstacle itself may be left, so a temporary file from the failed save would
    // be noticed.
    QCOMPARE(folder_entries(folder_->path()), QStringList{left});
    if (target_is_folder)
        QCOMPARE(folder_entries(target), QStringList{"inside.xml"});
}

void GenerateActionTest::refusals_data() {
    QTest::addColumn<QString>("first_name");
    QTest::addColumn<QString>("family_name");
    QTest::addColumn<QString>("pasted_field");
    QTest::addColumn<QString>("pasted_text");
    // Numbers of the current slots that get a laboratory.
    QTest::addColumn<QList<int>>("current_slots");
    // The current slot whose comments get U+0001, or 0 for none. It must also appear in
    // current_slots, or nothing is stored for it.
    QTest::addColumn<int>("unwritable_lab_comment");
    QTest::addColumn<int>("previous_slot");  // 0: no previous laboratory
    QTest::addColumn<QString>("previous_comment");
    QTest::addColumn<QString>("message");
    // Index of the tab that must be in front after the refusal; the next column names the widget
    // that must have the focus.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("focus");

    const QString first = "First name is mandatory!";
    const QString no_lab = "At least on current lab is mandatory!";
    const QList<int> none;
    // The family name and the laboratory are missing too, so this row also fixes the order: the
    // first name is reported first, and alone.
    add_row("both names empty", "", "", "", "", none, 0, 0, "", first, 0, "first_name");
    add_row("first name of blanks", "   ", "Smith", "", "", QList<int>{1}, 0, 0, "", first, 0,
            "first_name");
    // U+3000, the ideographic space, counts as a blank just like the ordinary one.
    add_row("family name of blanks", "Ana", "\u3000 ", "", "", QList<int>{1}, 0, 0, "",
            "Family name is mandatory!", 0, "family_name");
    // The e-mail is empty as well, so the laboratory check has to come before the question about
    // it.
    add_row("no current laboratory, no email", "Ana", "Smith", "", "", none, 0, 0, "", no_lab, 3,
            "c_lab_btn_1");
    // A laboratory in the previous list does not stand in for a current one.
    add_row("previous laboratory only", "Ana", "Smith", "", "", none, 0, 3, "", no_lab, 3,
            "c_lab_btn_1");
    add_row("U+0001 in the additional information", "Ana", "Smith", "comments_contact",
            "before\u0001after", QList<int>{1}, 0, 0, "",
            "Any additional information holds a character that cannot be written to XML "
            "(U+0001). Please remove it.",
            0, "comments_contact");
    add_row("U+0001 in the ISNI", "Ana", "Smith", "ISNI", "0000\u0001", QList<int>{1}, 0, 0, "",
            "ISNI holds a character that cannot be written to XML (U+0001). Please remove it.", 1,
            "ISNI");
    // Slot 1 is filled and writable, so the message and the focus have to name slot 2 and not
    // simply the first one in use.
    add_row("U+0001 in the comments of current slot 2", "Ana", "Smith", "", "", QList<int>{1, 2}, 2,
            0, "",
            "Current Lab 2: Additional information holds a character that cannot be written to "
            "XML (U+0001). Please remove it.",
            3, "c_lab_btn_2");
    add_row("U+0001 in the comments of previous slot 6", "Ana", "Smith", "", "", QList<int>{1}, 0,
            6, "a\u0001b",
            "Previous Lab 6: Additional information holds a character that cannot be written "
            "to XML (U+0001). Please remove it.",
            4, "p_lab_btn_6");
}

void GenerateActionTest::refusals() {
    QFETCH(QString, first_name);
    QFETCH(QString, family_name);
    QFETCH(QString, pasted_field);
    QFETCH(QString, pasted_text);
    QFETCH(QList<int>, current_slots);
    QFETCH(int, unwritable_lab_comment);
    QFETCH(int, previous_slot);
    QFETCH(QString, previous_comment);
    QFETCH(QString, message);
    QFETCH(int, tab);
    QFETCH(QString, focus);

    // E-mail and ORCID stay empty: a question asked despite the refusal would show.
    type_form(*session_.window, {{"first_name", first_name}, {"family_name", family_name}});
    if (!pasted_field.isEmpty())
        paste_text(widget_named(*session_.window, pasted_field), pasted_text);
    for (int number : current_slots)
        store_current_lab(number, number == unwritable_lab_comment ? "a\u0001b" : "");
    // Previous slots count from 1 to 6, which leaves 0 free to mean none.
    if (previous_slot != 0)
        labs_previous_data_array.store(
            previous_slot, {"CERN", 1, "researcher", "2001-01-01", "2002-01-01", previous_comment});
    // Comes after all input, so that filling the fields cannot change the starting tab or focus.
    leave_tab_and_focus();

    // If the dialog did open by mistake, this name would be saved and the check for an empty
    // folder would fail as well.
    const GenerateRun run = generate(*session_.window, path("never.xml"));
    QVERIFY(run.asked.isEmpty());
    QVERIFY(!run.dialog_opened);
    const QList<QMessageBox*> boxes = open_boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->text(), message);
    QCOMPARE(boxes.first()->windowTitle(), QStringLiteral("Error!"));
    QCOMPARE(boxes.first()->icon(), QMessageBox::Critical);
    QCOMPARE(boxes.first()->textFormat(), Qt::PlainText);
    QCOMPARE(child<QTabWidget>(*session_.window, "tabWidget")->currentIndex(), tab);
    // focusWidget() gives the child that holds the focus within the window, even when the window
    // is not the active one. It may be null, so it is checked before its name is read.
    QVERIFY(session_.window->focusWidget() != nullptr);
    QCOMPARE(session_.window->focusWidget()->objectName(), focus);
    QVERIFY(folder_entries(folder_->path()).isEmpty());
}

void GenerateActionTest::questions_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("orcid");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("focus");

    const QString email_question = "Are you sure to leave no email?";
    const QString orcid_question = "Are you sure to leave no ORCID?";
    const QString mail = "ana@example.org";
    // No, Escape and the close button all count as No: the click ends there and the user is led to
    // the empty field.
    add_row("No to the e-mail question", "", "", QList<Answer>{Answer::no},
            QStringList{email_question}, 0, "email");
    add_row("Escape on the e-mail question", "", "", QList<Answer>{Answer::escape},
            QStringList{email_question}, 0, "email");
    // The Yes leads on to the second question, and the No then leads to the ORCID field on tab 1,
    // not back to the e-mail.
    add_row("Yes to the e-mail question, No to the ORCID question", "", "",
            QList<Answer>{Answer::yes, Answer::no}, QStringList{email_question, orcid_question}, 1,
            "ORCID");
    add_row("only the ORCID empty, closed with its close button", mail, "",
            QList<Answer>{Answer::close_button}, QStringList{orcid_question}, 1, "ORCID");
    // -1: the checks pass and the save dialog opens.
    add_row("Yes to both", "", "", QList<Answer>{Answer::yes, Answer::yes},
            QStringList{email_question, orcid_question}, -1, "");
    // Unlike the names, these two fields count as filled when they hold only blanks, so the dialog
    // opens without a question.
    add_row("blanks ask nothing", "   ", " ", QList<Answer>{}, QStringList{}, -1, "");
}

void GenerateActionTest::questions() {
    QFETCH(QString, email);
    QFETCH(QString, orcid);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, asked);
    QFETCH(int, tab);
    QFETCH(QString, focus);

    type_form(
        *session_.window,
        {{"first_name", "Ana"}, {"family_name", "Smith"}, {"email", email}, {"ORCID", orcid}});
    store_current_lab(1);
    leave_tab_and_focus();

    // The empty path cancels the dialog in the rows that get that far, so the folder stays empty
    // in every row.
    const GenerateRun run = generate(*session_.window, QString(), {answers.begin(), answers.end()});
    QCOMPARE(run.asked, asked);
    for (const AskedQuestion& question : run.questions) {
        QCOMPARE(question.title, QStringLiteral("Message"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        // With No as the default, pressing Enter by habit does not leave a field empty.
        QCOMPARE(question.default_button, QMessageBox::No);
        QCOMPARE(question.parent, session_.window.get());
    }
    // A negative tab marks the rows in which the dialog must open; in the others it must not. Tab
    // and focus are only checked in the latter.
    QCOMPARE(run.dialog_opened, tab < 0);
    QVERIFY(open_boxes().isEmpty());
    QVERIFY(folder_entries(folder_->path()).isEmpty());
    if (tab >= 0) {
        QCOMPARE(child<QTabWidget>(*session_.window, "tabWidget")->currentIndex(), tab);
        QVERIFY(session_.window->focusWidget() != nullptr);
        QCOMPARE(session_.window->focusWidget()->objectName(), focus);
    }
}

// The disk fills up after the first bytes of the new file have been written.
void GenerateActionTest::full_disk_keeps_the_old_file_and_a_retry_succeeds() {
    QTemporaryDir small_disk;
    // Declared after the folder and therefore destroyed before it, while the folder still exists.
    const SmallDisk disk(small_disk.path());
    // Where such a disk cannot be set up, the test is skipped with the reason and not counted as
    // failed.
    if (!disk.mounted())
        QSKIP(qPrintable(disk.refusal()));

    type_form(*session_.window, complete_person);
    // Makes the new document far larger than the old file, which at 20000 bytes still fits on the
    // disk.
    const QString long_comment(100000, QLatin1Char('c'));
    child<QTextEdit>(*session_.window, "comments_contact")->setPlainText(long_comment);
    store_current_lab(1, QStringLiteral("Main lab"));
    const QString target = small_disk.filePath("EXPER_Ana_Smith.xml");
    const QByteArray old_bytes(20000, 'o');
    write_bytes(target, old_bytes);

    const BoxShownProbe saved_box("The XML was saved!", [] {});
    QVERIFY(generate(*session_.window, target).dialog_opened);
    const QList<QMessageBox*> boxes = open_boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->windowTitle(), QStringLiteral("Error!"));
    QVERIFY2(boxes.first()->text().contains(QDir::toNativeSeparators(target)),
             qPrintable(boxes.first()->text()));
    QCOMPARE(saved_box.shown(), 0);
    // The old file must be complete, not cut short or partly overwritten, and the next check
    // allows no partial new file beside it.
    QCOMPARE(file_bytes(target), old_bytes);
    QCOMPARE(folder_entries(small_disk.path()), QStringList{"EXPER_Ana_Smith.xml"});

    close_open_boxes();
    // The failed save must leave the form and the laboratory as they were, so that the user can
    // try again without typing anything anew.
    QCOMPARE(child<QTextEdit>(*session_.window, "comments_contact")->toPlainText(), long_comment);
    QCOMPARE(labs_current_data_array.read(1).comments, QStringLiteral("Main lab"));
    FieldValues values = complete_person;
    values.emplace_back("comments_contact", long_comment);
    // The retry goes to the test's ordinary folder, where there is room for the long comment.
    QVERIFY(generate(*session_.window, path("retry.xml")).dialog_opened);
    QCOMPARE(file_bytes(path("retry.xml")), expected_bytes(values));
    // The probe has been counting since before the failed attempt, so 1 means that only the retry
    // reported success.
    QCOMPARE(saved_box.shown(), 1);
}

// Another program holds the earlier file open, as an editor or a viewer on Windows may.
void GenerateActionTest::held_file_keeps_the_old_file_and_a_retry_succeeds() {
    type_form(*session_.window, complete_person);
    store_current_lab(1);
    const QString target = path("EXPER_Ana_Smith.xml");
    const QByteArray old_bytes = "<old>kept as it was</old>\n";
    write_bytes(target, old_bytes);
    // The file must be written before it is held, as the holder may block writing from here on.
    HeldFile holder(target);
    if (!holder.held())
        QSKIP(qPrintable(holder.refusal()));

    const BoxShownProbe saved_box("The XML was saved!", [] {});
    QVERIFY(generate(*session_.window, target).dialog_opened);
    const QList<QMessageBox*> boxes = open_boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->windowTitle(), QStringLiteral("Error!"));
    // Only the beginning is compared; the reason after the colon is left open.
    QVERIFY2(
        boxes.first()->text().startsWith(QStringLiteral("The XML could not be saved to \"%1\": ")
                                             .arg(QDir::toNativeSeparators(target))),
        qPrintable(boxes.first()->text()));
    QCOMPARE(saved_box.shown(), 0);
    QCOMPARE(file_bytes(target), old_bytes);
    QCOMPARE(folder_entries(folder_->path()), QStringList{"EXPER_Ana_Smith.xml"});

    close_open_boxes();
    // Letting go comes before the second attempt, which uses the same target and this time must
    // replace the old content.
    holder.let_go();
    QVERIFY(generate(*session_.window, target).dialog_opened);
    QCOMPARE(file_bytes(target), expected_bytes(complete_person));
    QCOMPARE(saved_box.shown(), 1);
}

// A no-break space stays one, and a soft line break (Shift+Enter) is a line feed.
void GenerateActionTest::comments_reach_the_file_as_typed() {
    type_form(*session_.window, complete_person);
    auto* comments = child<QTextEdit>(*session_.window, "comments_contact");
    comments->setFocus();
    // QTextEdit::toPlainText() turns U+00A0 into an ordinary space, so the no-break space only
    // reaches the file if the window reads the text in another way.
    QTest::keyClicks(comments, QStringLiteral("10\u00A0km"));
    // Shift+Enter puts U+2028 into the document and not a new paragraph. In the file both have to
    // become the same line feed.
    QTest::keyClick(comments, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(comments, QStringLiteral("next"));
    QTest::keyClick(comments, Qt::Key_Return);
    QTest::keyClicks(comments, QStringLiteral("last"));
    QVERIFY(
        enter_lab(*session_.window, "c_lab_btn_1", {"LPS", 1, QDate(2015, 9, 1), {}, "a\u00A0b"}));
    // Checks the stored value on its own, so that a lost no-break space can be traced to the
    // editor or to the writing of the file.
    QCOMPARE(labs_current_data_array.read(1).comments, QStringLiteral("a\u00A0b"));

    QVERIFY(generate(*session_.window, path("comments.xml")).dialog_opened);
    const QByteArray bytes = file_bytes(path("comments.xml"));
    // C2 A0 is U+00A0 in UTF-8. The indentation tells the two elements apart: four blanks for the
    // person's comments, eight for the laboratory's.
    QVERIFY2(bytes.contains("    <comments>10\xC2\xA0km\nnext\nlast</comments>\n"), bytes);
    // The literal is split because \x takes as many hex digits as follow, and the "b" would be
    // read as part of \xA0.
    QVERIFY2(bytes.contains("        <comments>a\xC2\xA0"
                            "b</comments>\n"),
             bytes);
}

void GenerateActionTest::single_current_lab_in_slot_3_passes() {
    type_form(*session_.window, complete_person);
    // Slots 1 and 2 stay empty: one current laboratory is enough, in whichever slot it is.
    store_current_lab(3);
    const GenerateRun run = generate(*session_.window, path("slot3.xml"));
    QVERIFY(run.asked.isEmpty());
    QVERIFY(run.dialog_opened);
    QCOMPARE(file_bytes(path("slot3.xml")), expected_bytes(complete_person));
}

void GenerateActionTest::same_form_twice_gives_identical_files() {
    type_form(*session_.window, complete_person);
    type_form(*session_.window, {{"comments_contact", "one\ntwo"},
                                 {"link_name_2", "Page"},
                                 {"link_url_2", "https://example.org"}});
    store_current_lab(1);
    // Slot 6 is the last of the previous laboratories, so both ends of the lists are involved.
    labs_previous_data_array.store(6, {"CERN", 0, "no status", "2001-01-01", "2002-01-01", "x"});

    QVERIFY(generate(*session_.window, path("first.xml")).dialog_opened);
    close_open_boxes();
    // The file may depend on nothing but the form and the laboratories; a time stamp or random
    // identifier in it would make the two differ.
    QVERIFY(generate(*session_.window, path("second.xml")).dialog_opened);
    const QByteArray first = file_bytes(path("first.xml"));
    // Two files that could not be read would both come back empty and compare equal.
    QVERIFY(!first.isEmpty());
    QCOMPARE(file_bytes(path("second.xml")), first);
}

// The user sees blanks where the pasted text had line breaks, and the file holds the same.
void GenerateActionTest::pasted_line_breaks_stay_out_of_the_file() {
    type_form(*session_.window, complete_person);
    // Line feed, carriage return with line feed, and U+2028 are each tried in one-line fields. In
    // names and the phone number a break becomes one blank, in the e-mail and URL it vanishes, and
    // the multi-line comments keep it.
    const FieldValues pasted = {{"first_name", "Zoë\nDurand"},
                                {"phone", "+33 1\r\n23"},
                                {"link_name_2", "Page\u2028two"},
                                {"email", "ana.smith@\nexample.org"},
                                {"link_url_2", "https://example.org/\r\nteam"},
                                {"comments_contact", "one\ntwo"}};
    for (const auto& [name, text] : pasted) {
        QWidget* field = widget_named(*session_.window, name);
        // Pasting inserts into the text already there, so a one-line field is emptied first. The
        // comments field is still empty at this point.
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->clear();
        paste_text(field, text);
    }
    QVERIFY(work_editor(*session_.window, "c_lab_btn_1", [](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        // Sets everything except the acronym, which has to arrive by pasting on the next line.
        fill_editor(widgets, {{}, 1, QDate(2015, 9, 1), {}, {}});
        paste_text(widgets.acronym, QStringLiteral("LPS\r\nOrsay"));
        widgets.save->click();
    }));

    QVERIFY(generate(*session_.window, path("pasted.xml")).dialog_opened);
    const QByteArray bytes = file_bytes(path("pasted.xml"));
    // The pasted "Zoë\nDurand" is held as "Zoë Durand". In the identifier the accent goes, the
    // blank becomes a hyphen and the second word is lower-cased, giving "Zoe-durand", while the
    // first_name element keeps the text as shown.
    QVERIFY2(bytes.contains("<uid>EXPER_Zoe-durand_Smith<!--"), bytes);
    QVERIFY2(bytes.contains("<first_name><![CDATA[Zoë Durand]]></first_name>"), bytes);
    QVERIFY2(bytes.contains("<phone>+33 1 23</phone>"), bytes);
    QVERIFY2(bytes.contains("<name>Page two</name>"), bytes);
    QVERIFY2(bytes.contains("<email>ana.smith@example.org</email>"), bytes);
    QVERIFY2(bytes.contains("<url><![CDATA[https://example.org/team]]></url>"), bytes);
    // The laboratory's identifier keeps its blank, unlike the person's.
    QVERIFY2(bytes.contains("<uid>LAB_LPS Orsay<!--"), bytes);
    QVERIFY2(bytes.contains("<comments>one\ntwo</comments>"), bytes);
}

void GenerateActionTest::refusal_selects_the_character_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refused");
    // Counted from 0 in the field's whole text, before any trimming. In the trimmed row, U+000B
    // and a blank take 0 and 1, "Ana" takes 2 to 4, and the refused U+000C is at 5. The U+0002
    // after it is unwritable too, but only the first such character is selected.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("tab");

    add_row("one-line field written as typed", "link_url_1", " https://a\u0001b", "\u0001", 10, 2);
    // The vertical tab and form feed at the ends are trimmed away, so only the inner one counts.
    add_row("trimmed field", "first_name", "\u000B Ana\u000C\u0002 \u000C", "\u000C", 5, 0);
    // "first line" takes 0 to 9, the line break 10 and "second" 11 to 16, which puts U+FFFF at 17.
    add_row("multi-line field", "comments_contact", "first line\nsecond\uFFFFline", "\uFFFF", 17,
            0);
}

void GenerateActionTest::refusal_selects_the_character() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, refused);
    QFETCH(int, position);
    QFETCH(int, tab);

    type_form(*session_.window, complete_person);
    // The link_url_1 row needs a name beside its URL, since a link lacking either is not written
    // and its text would not be refused.
    type_form(*session_.window, {{"link_name_1", "Page"}});
    QWidget* widget = widget_named(*session_.window, field);
    // Without clearing, the pasted text would join the name typed above and shift the expected
    // position.
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->clear();
    paste_text(widget, text);
    store_current_lab(1);
    leave_tab_and_focus();

    QVERIFY(!generate(*session_.window, path("never.xml")).dialog_opened);
    QCOMPARE(open_boxes().size(), 1);
    QCOMPARE(child<QTabWidget>(*session_.window, "tabWidget")->currentIndex(), tab);
    QCOMPARE(session_.window->focusWidget(), widget);
    int start = -1;
    QString selected;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        start = line->selectionStart();
        selected = line->selectedText();
    } else {
        // A cursor without a selection still reports its position as selectionStart(), so the
        // selected text has to be compared as well.
        const QTextCursor cursor = qobject_cast<QTextEdit*>(widget)->textCursor();
        start = cursor.selectionStart();
        selected = cursor.selectedText();
    }
    QCOMPARE(selected, refused);
    QCOMPARE(start, position);
}

void GenerateActionTest::refusal_leads_to_every_field_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("tab");

    // Together with the loops below this makes 27 rows: nine single fields, eight link fields,
    // four current and six previous slots.
    const std::pair<const char*, int> fields[] = {
        {"first_name", 0}, {"family_name", 0},      {"email", 0},
        {"phone", 0},      {"comments_contact", 0}, {"ORCID", 1},
        {"ISNI", 1},       {"ResearcherID", 1},     {"ScopusAuthorID", 1}};
    for (const auto& [field, tab] : fields)
        add_row(field, field, tab);
    for (int number = 1; number <= 4; ++number) {
        for (const char* kind : {"link_name_%1", "link_url_%1"}) {
            const QString field = QString::fromLatin1(kind).arg(number);
            add_row(qPrintable(field), field, 2);
        }
    }
    for (int number = 1; number <= 4; ++number) {
        const QString button = QStringLiteral("c_lab_btn_%1").arg(number);
        add_row(qPrintable(button), button, 3);
    }
    for (int number = 1; number <= 6; ++number) {
        const QString button = QStringLiteral("p_lab_btn_%1").arg(number);
        add_row(qPrintable(button), button, 4);
    }
}

// A character XML cannot carry reaches every field and slot; the refusal must find each one.
void GenerateActionTest::refusal_leads_to_every_field() {
    QFETCH(QString, field);
    QFETCH(int, tab);

    const QString unwritable = QStringLiteral("a\u0001b");
    type_form(*session_.window, complete_person);
    store_current_lab(1);
    // The last character is the slot or link number, as in "p_lab_btn_6". For a field such as
    // "phone" the conversion gives 0, which no branch then uses.
    const int number = field.right(1).toInt();
    if (field.startsWith(QLatin1String("c_lab_btn_"))) {
        // For slot 1 this replaces the writable laboratory stored above; for the other slots that
        // one stays, so that a current laboratory exists in any case.
        store_current_lab(number, unwritable);
    } else if (field.startsWith(QLatin1String("p_lab_btn_"))) {
        labs_previous_data_array.store(
            number, {"CERN", 1, "researcher", "2001-01-01", "2002-01-01", unwritable});
    } else {
        // A link is written only with both its name and its URL.
        if (field.startsWith(QLatin1String("link_"))) {
            type_form(*session_.window, {{QStringLiteral("link_name_%1").arg(number), "Page"},
                                         {QStringLiteral("link_url_%1").arg(number), "https://a"}});
        }
        // For a link field, the half under test is now emptied and replaced, while its other half
        // keeps the writable text.
        QWidget* widget = widget_named(*session_.window, field);
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            line->clear();
        paste_text(widget, unwritable);
    }
    // Start on another tab, with the focus outside the tabs.
    child<QTabWidget>(*session_.window, "tabWidget")->setCurrentIndex((tab + 1) % 5);
    widget_named(*session_.window, "buttonBox")->setFocus();

    QVERIFY(!generate(*session_.window, path("never.xml")).dialog_opened);
    QCOMPARE(open_boxes().size(), 1);
    QCOMPARE(child<QTabWidget>(*session_.window, "tabWidget")->currentIndex(), tab);
    QVERIFY(session_.window->focusWidget() != nullptr);
    // For a laboratory the focus goes to the button of its slot, since its comments are not a
    // field of the window itself.
    QCOMPARE(session_.window->focusWidget()->objectName(), field);
}

// Creates the QApplication and runs all test slots. The include after it is needed because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(GenerateActionTest)
#include "generate_action_test.moc"
