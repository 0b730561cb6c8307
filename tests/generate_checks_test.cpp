/*
 * Exercises generate_checks, which takes a form with the current and previous laboratory tables
 * and gives back a refusal, a list of questions, or neither. Four parameterised suites share one
 * pattern: start from input that passes, let the case's function alter it, run the checks and
 * compare. The starting input must hold a current laboratory, because a missing one is refused
 * ahead of unwritable text. The first suite settles which answer wins and in what order, the
 * second the label in the message, the third blanks at the ends of a text, the fourth the position
 * of the refused character.
 */
#include "document/generate_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// Both laboratory tables travel together so that a case's function can alter either one through a
// single argument.
struct Slots {
    CurrentLabTable current;
    PreviousLabTable previous;
};

// Fills just the fields whose absence brings a refusal or a question: both names, email and ORCID.
// Together with one current laboratory this passes with no question, so whatever a case reports
// comes from its own change.
PersonForm complete_form() {
    PersonForm form;
    form.first_name = "Ana";
    form.family_name = "Smith";
    form.email = "ana@example.org";
    form.orcid = "0000-0002-1825-0097";
    return form;
}

// A valid record whose comment can vary. The cases pass a QChar straight in, which converts to a
// one-character QString.
CurrentLabRecord current_lab(const QString& comments = QString()) {
    return {"LAB", 1, "researcher", "2010-01-01", comments};
}

// One row of the table: a change to apply to passing input and the answer expected after it.
struct CheckCase {
    const char* name;
    std::function<void(PersonForm&, Slots&)> change;
    const char* refusal;  // nullptr when generating may go on
    FormField field;      // of the refusal
    // The complete list in the order asked. It stays empty for a refusal, since the test compares
    // it in both branches.
    std::vector<const char*> questions;
};

// Fills the field column of rows that expect no refusal. The test reads that column only when a
// refusal text is given, so the value here is not compared.
const FormField no_field{FormField::first_name, -1};

class Checks : public testing::TestWithParam<CheckCase> {};

// Applies one change and checks the whole answer: the refusal with its message and field, or its
// absence, and then the exact list of questions.
TEST_P(Checks, FirstRefusalOrQuestionsInOrder) {
    const CheckCase& c = GetParam();
    PersonForm form = complete_form();
    Slots tables;
    // Stored before the change runs, so a case about a missing or differently placed laboratory
    // has to clear slot 1 first.
    tables.current.store(1, current_lab());
    c.change(form, tables);

    const GenerateChecks checks = generate_checks(form, tables.current, tables.previous);
    if (c.refusal != nullptr) {
        // An ASSERT rather than an EXPECT, because the next lines dereference the optional and
        // must not run when it is empty.
        ASSERT_TRUE(checks.refusal.has_value());
        EXPECT_EQ(checks.refusal->message.toStdString(), c.refusal);
        EXPECT_EQ(checks.refusal->field, c.field);
        EXPECT_TRUE(checks.questions.empty()) << "an error box never comes with a question";
    } else {
        // The message after << is evaluated only when the expectation fails, which is when a
        // refusal exists, so the dereference never meets an empty optional.
        EXPECT_FALSE(checks.refusal.has_value()) << checks.refusal->message.toStdString();
    }
    // Converted to std::string so that the comparison is by content. The expected side holds const
    // char pointers, which would otherwise compare by address.
    std::vector<std::string> questions;
    for (const CheckQuestion& question : checks.questions)
        questions.push_back(question.question.toStdString());
    EXPECT_EQ(questions, std::vector<std::string>(c.questions.begin(), c.questions.end()));
}

const char no_email[] = "Are you sure to leave no email?";
const char no_orcid[] = "Are you sure to leave no ORCID?";
// Rows that combine two problems fix the precedence: a missing name or current laboratory comes
// before unwritable text, and any of these comes before the questions.
INSTANTIATE_TEST_SUITE_P(
    Generate, Checks,
    testing::Values(
        CheckCase{"complete_form_goes_on", [](PersonForm&, Slots&) {}, nullptr, no_field, {}},
        CheckCase{"both_names_empty_only_first_name",
                  [](PersonForm& f, Slots&) { f.first_name = f.family_name = ""; },
                  "First name is mandatory!",
                  {FormField::first_name},
                  {}},
        CheckCase{"blank_first_name",
                  [](PersonForm& f, Slots&) { f.first_name = " \t\u3000"; },
                  "First name is mandatory!",
                  {FormField::first_name},
                  {}},
        CheckCase{"blank_family_name",
                  [](PersonForm& f, Slots&) { f.family_name = QString(QChar(0xA0)); },
                  "Family name is mandatory!",
                  {FormField::family_name},
                  {}},
        CheckCase{"no_current_lab_hides_email_question",
                  [](PersonForm& f, Slots& s) {
                      // The empty email would raise a question on its own, so the empty question
                      // list expected here shows that the refusal suppresses it.
                      f.email = "";
                      s.current.clear(1);
                      // A filled previous slot does not stand in for a current laboratory, so the
                      // refusal is still expected.
                      s.previous.store(1, {"OLD", 1, "researcher", "2001-01-01", "2002-01-01", ""});
                  },
                  "At least on current lab is mandatory!",
                  {FormField::current_lab, 1},
                  {}},
        CheckCase{"single_current_lab_in_slot_3",
                  [](PersonForm&, Slots& s) {
                      // Slot 1 is emptied and slot 3 filled: one current laboratory is enough
                      // whichever slot holds it, and the main slot may stay empty.
                      s.current.clear(1);
                      s.current.store(3, current_lab());
                  },
                  nullptr,
                  no_field,
                  {}},
        CheckCase{"single_current_lab_in_slot_4",
                  [](PersonForm&, Slots& s) {
                      s.current.clear(1);
                      s.current.store(4, current_lab());
                  },
                  nullptr,
                  no_field,
                  {}},
        CheckCase{"empty_email_and_orcid_ask_in_order",
                  [](PersonForm& f, Slots&) { f.email = f.orcid = ""; },
                  nullptr,
                  no_field,
                  {no_email, no_orcid}},
        CheckCase{"empty_orcid_only",
                  [](PersonForm& f, Slots&) { f.orcid = ""; },
                  nullptr,
                  no_field,
                  {no_orcid}},
        CheckCase{"blank_email_and_orcid_ask_nothing",
                  [](PersonForm& f, Slots&) {
                      // Only a truly empty text raises a question. Blanks count as something typed
                      // here, unlike in the names, where a text of blanks is refused as missing.
                      f.email = "   ";
                      f.orcid = " ";
                  },
                  nullptr,
                  no_field,
                  {}},
        CheckCase{"unwritable_comment_before_questions",
                  [](PersonForm& f, Slots&) {
                      // Would bring the email question if the comment below did not bring a
                      // refusal first.
                      f.email = "";
                      f.comments = QString("a") + QChar(1);
                  },
                  "Any additional information holds a character that cannot be written to XML "
                  "(U+0001). Please remove it.",
                  {FormField::comments},
                  {}},
        CheckCase{"unwritable_link_url",
                  [](PersonForm& f, Slots&) {
                      // The array counts from 0 while the message and the field count from 1, so
                      // links[1] is reported as web link 2.
                      f.links[1] = {"page", QString("http://") + QChar(1)};
                  },
                  "Web link 2 URL holds a character that cannot be written to XML (U+0001). "
                  "Please remove it.",
                  {FormField::link_url, 2},
                  {}},
        CheckCase{"unwritable_text_of_a_skipped_link_is_not_written",
                  [](PersonForm& f, Slots&) {
                      // With an empty URL the link is left out of the document, so the unwritable
                      // character in its name does no harm and generating goes on.
                      f.links[0] = {QString(QChar(1)), ""};
                  },
                  nullptr,
                  no_field,
                  {}},
        CheckCase{"unwritable_lab_comment_names_the_slot",
                  [](PersonForm&, Slots& s) { s.current.store(2, current_lab(QChar(1))); },
                  "Current Lab 2: Additional information holds a character that cannot be "
                  "written to XML (U+0001). Please remove it.",
                  {FormField::current_lab, 2},
                  {}},
        CheckCase{"unwritable_acronym_of_main_lab",
                  [](PersonForm&, Slots& s) {
                      // U+FFFE lies outside the characters XML 1.0 allows, though it is no control
                      // character. Slot 1 also has its own wording in the message, where slot 2 is
                      // called "Current Lab 2".
                      s.current.store(
                          1, {QString("L") + QChar(0xFFFE), 0, "no status", "2010-01-01", ""});
                  },
                  "Your main current laboratory: Lab Acronym holds a character that cannot be "
                  "written to XML (U+FFFE). Please remove it.",
                  {FormField::current_lab, 1},
                  {}},
        CheckCase{"unwritable_previous_lab_comment",
                  [](PersonForm&, Slots& s) {
                      // A surrogate without its partner is no character at all, so it is refused,
                      // and the message shows the bare code unit as U+D800.
                      s.previous.store(6, {"OLD", 1, "engineer", "2001-01-01", "2002-01-01",
                                           QString(QChar(0xD800))});
                  },
                  "Previous Lab 6: Additional information holds a character that cannot be "
                  "written to XML (U+D800). Please remove it.",
                  {FormField::previous_lab, 6},
                  {}},
        CheckCase{"unwritable_trimmed_away_is_not_refused",
                  [](PersonForm& f, Slots&) { f.phone = QString("+33 1") + QChar(0x1F); },
                  nullptr,
                  no_field,
                  {}},
        CheckCase{"missing_current_lab_comes_before_unwritable_text",
                  [](PersonForm& f, Slots& s) {
                      // Two refusals compete here, and the missing laboratory is the one reported.
                      s.current.clear(1);
                      f.comments = QChar(1);
                  },
                  "At least on current lab is mandatory!",
                  {FormField::current_lab, 1},
                  {}},
        CheckCase{
            "first_unwritable_text_in_form_order_then_slots",
            [](PersonForm& f, Slots& s) {
                // Each of the five texts holds a different control character, so the code in the
                // message tells which was found first. The laboratories are stored first and the
                // phone set last, yet U+0006 is expected: the order of the form decides, not the
                // order of filling.
                s.previous.store(1, {QChar(2), 1, "engineer", "2001-01-01", "2002-01-01", ""});
                s.current.store(4, current_lab(QChar(3)));
                f.links[3] = {QChar(4), "https://example.org"};
                f.orcid = QChar(5);
                f.phone = QString("1") + QChar(6) + "2";
            },
            "Phone holds a character that cannot be written to XML (U+0006). Please "
            "remove it.",
            {FormField::phone},
            {}},
        CheckCase{"missing_name_comes_before_unwritable_text",
                  [](PersonForm& f, Slots&) {
                      // The missing family name must win over the unwritable comment, just as the
                      // missing laboratory does above.
                      f.family_name = "";
                      f.comments = QChar(1);
                  },
                  "Family name is mandatory!",
                  {FormField::family_name},
                  {}}),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

// One row for each field whose label is checked. Phone, comments, link URL and the laboratory
// texts have their labels checked in the cases above.
struct LabelCase {
    const char* name;
    std::function<void(PersonForm&, const QString&)> put;  // puts the text into one field
    const char* label;
    FormField field;
};

class UnwritableText : public testing::TestWithParam<LabelCase> {};

// Puts the same unwritable text into one field at a time, so the label and the field are all that
// differ between the expected answers.
TEST_P(UnwritableText, RefusalNamesTheFieldByItsLabel) {
    PersonForm form = complete_form();
    // Link 3 needs both parts before a case replaces its name. Without a URL the link would be
    // skipped and its name not refused.
    form.links[2] = {"name", "https://example.org"};
    // U+001B stands between two letters, so trimming cannot take it away and even the trimmed
    // fields must refuse it.
    GetParam().put(form, QString("x") + QChar(0x1B) + "y");
    CurrentLabTable current;
    // Without this laboratory the answer would be the refusal for a missing one, and the text
    // would not be reported.
    current.store(1, current_lab());

    const GenerateChecks checks = generate_checks(form, current, PreviousLabTable());
    ASSERT_TRUE(checks.refusal.has_value());
    EXPECT_EQ(checks.refusal->message.toStdString(),
              std::string(GetParam().label) +
                  " holds a character that cannot be written to XML (U+001B). Please remove it.");
    EXPECT_EQ(checks.refusal->field, GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, UnwritableText,
    testing::Values(LabelCase{"first_name",
                              [](PersonForm& f, const QString& t) { f.first_name = t; },
                              "First name",
                              {FormField::first_name}},
                    LabelCase{"family_name",
                              [](PersonForm& f, const QString& t) { f.family_name = t; },
                              "Family name",
                              {FormField::family_name}},
                    LabelCase{"email",
                              [](PersonForm& f, const QString& t) { f.email = t; },
                              "Email",
                              {FormField::email}},
                    LabelCase{"orcid",
                              [](PersonForm& f, const QString& t) { f.orcid = t; },
                              "ORCID identifier",
                              {FormField::orcid}},
                    LabelCase{"isni",
                              [](PersonForm& f, const QString& t) { f.isni = t; },
                              "ISNI",
                              {FormField::isni}},
                    LabelCase{"researcher_id",
                              [](PersonForm& f, const QString& t) { f.researcher_id = t; },
                              "Researcher ID",
                              {FormField::researcher_id}},
                    LabelCase{"scopus_author_id",
                              [](PersonForm& f, const QString& t) { f.scopus_author_id = t; },
                              "Scopus Author ID",
                              {FormField::scopus_author_id}},
                    LabelCase{"link_name",
                              [](PersonForm& f, const QString& t) { f.links[2].name = t; },
                              "Web link 3 name",
                              {FormField::link_name, 3}}),
    [](const testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

// The characters that are both white space, which trimming removes, and unwritable.
const char16_t unwritable_blanks[] = {0x0B, 0x0C, 0x1C, 0x1D, 0x1E, 0x1F};

// One row for each text, saying whether a blank at its end survives into the document and so has
// to be refused.
struct EndsCase {
    const char* name;
    std::function<void(PersonForm&, Slots&, const QString&)> put;
    std::optional<FormField> refused;  // none for a text written trimmed
};

class UnwritableBlank : public testing::TestWithParam<EndsCase> {};

// Runs 12 combinations for each row, six blanks at two ends. A text written trimmed loses the
// character before it reaches the XML, so no refusal is expected there.
TEST_P(UnwritableBlank, AtEitherEndIsRefusedOnlyWhereTheTextIsWrittenAsTyped) {
    for (const char16_t blank : unwritable_blanks) {
        for (const bool at_start : {true, false}) {
            const QString text =
                at_start ? QChar(blank) + QString("x") : QString("x") + QChar(blank);
            // Adds the character and the end to any failure message of this round, since the test
            // name tells only the field.
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(blank)
                                            << (at_start ? " at the start" : " at the end"));
            // Form and tables are built anew in each round, so that a text from an earlier round
            // cannot cause the answer.
            PersonForm form = complete_form();
            Slots tables;
            tables.current.store(1, current_lab());
            GetParam().put(form, tables, text);

            const GenerateChecks checks = generate_checks(form, tables.current, tables.previous);
            // Ends the test on a mismatch. Past this point both optionals are filled or both are
            // empty, so testing one is enough to dereference the other.
            ASSERT_EQ(checks.refusal.has_value(), GetParam().refused.has_value());
            if (checks.refusal) {
                EXPECT_EQ(checks.refusal->field, *GetParam().refused);
                // The text has two characters, so the blank stands at 0 when it comes before the x
                // and at 1 when it comes after.
                EXPECT_EQ(checks.refusal->character_position, at_start ? 0 : 1);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnwritableBlank,
    testing::Values(
        EndsCase{"comments", [](PersonForm& f, Slots&, const QString& t) { f.comments = t; },
                 FormField{FormField::comments}},
        EndsCase{"link_name",
                 [](PersonForm& f, Slots&, const QString& t) {
                     // The URL is filled so that the link is written and its name has to be
                     // checked.
                     f.links[1] = {t, "https://example.org"};
                 },
                 FormField{FormField::link_name, 2}},
        EndsCase{"link_url",
                 [](PersonForm& f, Slots&, const QString& t) {
                     f.links[3] = {"page", t};
                 },
                 FormField{FormField::link_url, 4}},
        EndsCase{"lab_acronym",
                 [](PersonForm&, Slots& s, const QString& t) {
                     // The laboratory in slot 1 stays as it was, so the refusal has to name slot
                     // 3, where the text went.
                     s.current.store(3, {t, 1, "researcher", "2010-01-01", ""});
                 },
                 FormField{FormField::current_lab, 3}},
        EndsCase{"lab_comment",
                 [](PersonForm&, Slots& s, const QString& t) {
                     s.previous.store(5, {"OLD", 1, "engineer", "2001-01-01", "2002-01-01", t});
                 },
                 FormField{FormField::previous_lab, 5}},
        EndsCase{"first_name_trimmed",
                 [](PersonForm& f, Slots&, const QString& t) { f.first_name = t; }, std::nullopt},
        EndsCase{"phone_trimmed", [](PersonForm& f, Slots&, const QString& t) { f.phone = t; },
                 std::nullopt},
        EndsCase{"scopus_author_id_trimmed",
                 [](PersonForm& f, Slots&, const QString& t) { f.scopus_author_id = t; },
                 std::nullopt}),
    [](const testing::TestParamInfo<EndsCase>& info) { return info.param.name; });

// One row for each way a position could go wrong: blanks trimmed away, line breaks, and texts kept
// as typed.
struct PlaceCase {
    const char* name;
    std::function<void(PersonForm&, CurrentLabTable&)> put;
    int position;  // of the refused character in the text as typed
};

class RefusedCharacter : public testing::TestWithParam<PlaceCase> {};

// Positions refer to the text before any trimming, so that they fit what stands in the input
// field.
TEST_P(RefusedCharacter, StandsWhereTheUserTypedIt) {
    PersonForm form = complete_form();
    CurrentLabTable current;
    current.store(1, current_lab());
    GetParam().put(form, current);

    const GenerateChecks checks = generate_checks(form, current, PreviousLabTable());
    ASSERT_TRUE(checks.refusal.has_value());
    EXPECT_EQ(checks.refusal->character_position, GetParam().position);
}

// In the ORCID row the text is U+3000, a space, 0 and U+0001, so the position is 3, where the
// trimmed text would give 1. In the comments row a, two line breaks and b come first, which gives
// 4.
INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedCharacter,
    testing::Values(
        PlaceCase{"trimmed_field_counts_the_blanks_before_it",
                  [](PersonForm& f, CurrentLabTable&) { f.orcid = QString("\u3000 0\x01"); }, 3},
        PlaceCase{"line_breaks_count_in_a_multi_line_field",
                  [](PersonForm& f, CurrentLabTable&) { f.comments = QString("a\n\nb\x01"); }, 4},
        PlaceCase{"link_written_as_typed",
                  [](PersonForm& f, CurrentLabTable&) {
                      // Two blanks and the four letters of "page" take positions 0 to 5, which
                      // leaves 6 for the control character.
                      f.links[0] = {"  page\x01", "https://example.org"};
                  },
                  6},
        PlaceCase{"laboratory_text",
                  [](PersonForm&, CurrentLabTable& c) {
                      // The blank is at 0 and L at 1, so U+FFFF is at 2. The leading blank counts
                      // here too.
                      c.store(2, {" L\uFFFF", 1, "researcher", "2010-01-01", ""});
                  },
                  2}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

}  // namespace
