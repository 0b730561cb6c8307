/*
 * Lists the filled slots of each laboratory table by begin date, comparing the dates as whole
 * numbers.
 */
#include "labs/lab_ordering.h"

#include <algorithm>

namespace {

int take_second(const std::pair<int, int>& entry) {
    return entry.second;
}

template <typename Table>
LabOrder ordered_slots(const Table& table) {
    LabOrder order;
    for (int number = 1; number <= Table::size; ++number) {
        // Slot numbers start at 1 but the order holds positions from 0, so slot 3 is entered as 2.
        if (!table.is_empty(number))
            order.emplace_back(number - 1, date_key(table.read(number).begin_date));
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& left, const auto& right) {
        return take_second(left) < take_second(right);
    });
    return order;
}

}  // namespace

// Reads fixed positions of "yyyy-MM-dd" text: "2021-03-09" gives 20210000 + 300 + 9 = 20210309.
int date_key(const QString& date_text) {
    const QStringView text(date_text);
    const int year = text.left(4).toInt();
    const int month = text.mid(5, 2).toInt();
    const int day = text.mid(8).toInt();
    return year * 10000 + month * 100 + day;
}

LabOrdering order_laboratories(const PreviousLabTable& previous, const CurrentLabTable& current) {
    return {ordered_slots(previous), ordered_slots(current)};
}
