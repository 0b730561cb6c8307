/*
 * Checks that order_laboratories() lists the filled slots of both laboratory tables by beginning
 * date, and that date_key(), which turns a date text into an int, grows with the date. Each case
 * fills fresh tables, orders them once and compares the positions of the two results separately. A
 * second test walks the calendar day by day through date_key() alone.
 */
#include "labs/lab_ordering.h"

#include <QDate>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Filled {
    int slot;  // slot number, from 1
    const char* begin_date;
};

struct OrderingCase {
    const char* name;
    std::vector<Filled> previous;
    std::vector<Filled> current;
    // Expected positions count from 0, one below the slot number: slot 3 filled alone gives {2}.
    std::vector<int> previous_positions;
    std::vector<int> current_positions;
};

// Drops the key of each pair and keeps the order, so a case pins the sequence without fixing key
// values.
std::vector<int> positions(const LabOrder& order) {
    std::vector<int> result;
    for (const auto& [position, key] : order)
        result.push_back(position);
    return result;
}

class Ordering : public testing::TestWithParam<OrderingCase> {};

TEST_P(Ordering, FilledSlotsComeInChronologicalOrder) {
    const OrderingCase& c = GetParam();
    PreviousLabTable previous;
    CurrentLabTable current;
    for (const Filled& filled : c.previous)
        previous.store(filled.slot, {"P", 1, "researcher", filled.begin_date, "2030-01-01", ""});
    // Slots are stored as the case lists them, not by number: in equal_dates_keep_slot_order slot
    // 4 goes in before slot 1, and {0, 3} is still expected.
    for (const Filled& filled : c.current)
        current.store(filled.slot, {"C", 1, "researcher", filled.begin_date, ""});

    const LabOrdering ordering = order_laboratories(previous, current);
    EXPECT_EQ(positions(ordering.index_array_previous), c.previous_positions);
    EXPECT_EQ(positions(ordering.index_array_current), c.current_positions);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, Ordering,
    testing::Values(
        OrderingCase{"empty_tables", {}, {}, {}, {}},
        OrderingCase{"only_current_slot_3", {}, {{3, "2010-05-01"}}, {}, {2}},
        OrderingCase{
            "earlier_year_in_later_slot", {}, {{1, "2015-05-10"}, {2, "2012-09-01"}}, {}, {1, 0}},
        OrderingCase{"previous_in_reverse_order",
                     {{1, "2006-01-01"},
                      {2, "2005-01-01"},
                      {3, "2004-01-01"},
                      {4, "2003-01-01"},
                      {5, "2002-01-01"},
                      {6, "2001-01-01"}},
                     {{1, "2010-01-01"}},
                     {5, 4, 3, 2, 1, 0},
                     {0}},
        OrderingCase{"equal_dates_keep_slot_order",
                     {{4, "2001-03-03"}, {2, "2001-03-03"}},
                     {{4, "2011-07-07"}, {1, "2011-07-07"}},
                     {1, 3},
                     {0, 3}},
        OrderingCase{
            "december_31_before_january_1", {}, {{1, "2001-01-01"}, {2, "2000-12-31"}}, {}, {1, 0}},
        OrderingCase{"january_31_before_february_1",
                     {{1, "2004-02-01"}, {2, "2004-01-31"}},
                     {{1, "2004-01-31"}, {2, "2004-02-01"}},
                     {1, 0},
                     {0, 1}},
        OrderingCase{"month_ends_before_next_month",
                     {},
                     {{1, "1999-11-01"}, {2, "1999-10-31"}, {3, "1999-06-01"}, {4, "1999-05-31"}},
                     {},
                     {3, 2, 1, 0}},
        OrderingCase{
            "far_ends_of_the_date_range", {}, {{1, "9999-12-31"}, {2, "1752-09-14"}}, {}, {1, 0}}),
    [](const testing::TestParamInfo<OrderingCase>& info) { return info.param.name; });

// Growth at each single step gives growth over the whole range walked, 1752-09-14 to 2100-12-31,
// month ends and leap days included.
TEST(DateKey, GrowsWithEveryDay) {
    QDate day(1752, 9, 14);
    int previous_key = date_key(lab_date_text(day));
    for (day = day.addDays(1); day.year() < 2101; day = day.addDays(1)) {
        const int key = date_key(lab_date_text(day));
        ASSERT_GT(key, previous_key) << lab_date_text(day).toStdString();
        previous_key = key;
    }
    // The walk stops before 2101, so the last two days of year 9999 are compared on their own.
    EXPECT_GT(date_key("9999-12-31"), date_key("9999-12-30"));
}

}  // namespace
