/*
 * Runs lab_checks over a table of typed records and compares the one message it gives: a refusal
 * that names a field, a question about the status, or nothing. The rows fix the order of the
 * checks, acronym, beginning date, ending date, then status, with the first failure hiding the
 * rest. They also fix the edges: 1900-01-01 counts as unset while the days beside it pass, and an
 * ending before the beginning is accepted.
 */
#include "document/lab_checks.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct LabCheckCase {
    const char* name;
    const char* acronym;
    int status_index;
    const char* begin_date;
    const char* end_date;  // nullptr: the current-laboratory editor, which has none
    // At most one of `refused` and `asked` is set in a row, since both share `message`.
    std::optional<LabField> refused;
    const char* message;  // of the refusal, or the question when nothing is refused
    std::optional<LabField> asked;
};

const char acronym_message[] = "Lab Acronym is mandatory!";
const char begin_message[] = "Beginning date is mandatory!\nWe need this for DOI";
const char end_message[] = "Ending date is mandatory!\nWe need this for DOI";
const char status_question[] = "Are you sure to leave the status empty?";
constexpr auto acronym = LabField::acronym;
constexpr auto status = LabField::status;
constexpr auto begin = LabField::begin_date;
constexpr auto end = LabField::end_date;
// Converts to an empty std::optional<LabField> in the rows, for no refusal or no question.
constexpr std::nullopt_t none = std::nullopt;

class LabChecksTable : public testing::TestWithParam<LabCheckCase> {};

TEST_P(LabChecksTable, FirstRefusalOrTheStatusQuestion) {
    const LabCheckCase& c = GetParam();
    const QString typed_acronym = QString::fromUtf8(c.acronym);
    // The status text is empty in every row, even with index 1, so the question can follow only
    // from the index.
    const LabChecks checks =
        c.end_date == nullptr
            ? lab_checks(CurrentLabRecord{typed_acronym, c.status_index, "", c.begin_date, ""})
            : lab_checks(PreviousLabRecord{typed_acronym, c.status_index, "", c.begin_date,
                                           c.end_date, ""});
    // ASSERT ends the test on a mismatch, since the block below reads both optionals.
    ASSERT_EQ(checks.refusal.has_value(), c.refused.has_value());
    if (checks.refusal) {
        EXPECT_EQ(checks.refusal->field, *c.refused);
        EXPECT_EQ(checks.refusal->message.toStdString(), c.message);
    }
    // A refusal must leave the question unset: previous_ending_unset has status index 0 and would
    // otherwise ask as well.
    ASSERT_EQ(checks.question.has_value(), c.asked.has_value()) << "one message per press";
    if (checks.question) {
        EXPECT_EQ(checks.question->field, *c.asked);
        EXPECT_EQ(checks.question->question.toStdString(), c.message);
    }
}

// The last argument makes each row's name part of the test name, so the names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Editors, LabChecksTable,
    testing::Values(LabCheckCase{"complete", "LPS", 1, "2012-06-01", nullptr, none, "", none},
                    LabCheckCase{"empty_acronym", "", 1, "2012-06-01", nullptr, acronym,
                                 acronym_message, none},
                    LabCheckCase{"acronym_of_em_and_ideographic_spaces", "\u2003\u3000", 1,
                                 "2012-06-01", nullptr, acronym, acronym_message, none},
                    LabCheckCase{"blanks_around_the_acronym_pass", "  LPS ", 1, "2012-06-01",
                                 nullptr, none, "", none},
                    LabCheckCase{"blank_acronym_hides_the_unset_date_and_the_status", " ", 0,
                                 "1900-01-01", nullptr, acronym, acronym_message, none},
                    LabCheckCase{"unset_beginning", "LPS", 0, "1900-01-01", nullptr, begin,
                                 begin_message, none},
                    LabCheckCase{"days_next_to_the_unset_date_pass", "LPS", 1, "1899-12-31",
                                 "1900-01-02", none, "", none},
                    LabCheckCase{"previous_both_dates_unset", "LPS", 1, "1900-01-01", "1900-01-01",
                                 begin, begin_message, none},
                    LabCheckCase{"previous_ending_unset", "LPS", 0, "2012-06-01", "1900-01-01", end,
                                 end_message, none},
                    LabCheckCase{"ending_before_beginning_passes", "LPS", 1, "2012-06-01",
                                 "2001-01-01", none, "", none},
                    LabCheckCase{"no_status_asks", "LPS", 0, "2012-06-01", nullptr, none,
                                 status_question, status},
                    LabCheckCase{"previous_no_status_asks", "LPS", 0, "2012-06-01", "2013-06-01",
                                 none, status_question, status}),
    [](const testing::TestParamInfo<LabCheckCase>& info) { return info.param.name; });

}  // namespace
