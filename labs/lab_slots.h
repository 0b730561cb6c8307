#pragma once

#include "labs/lab_records.h"

#include <array>
#include <optional>

// A fixed row of laboratory slots, addressed by slot number 1 to N; each slot is empty or holds
// one complete record.
template <typename Record, int N>
class LabSlotTable {
public:
    static constexpr int size = N;

    bool is_empty(int number) const { return !slot(number).has_value(); }
    const Record& read(int number) const { return *slot(number); }
    void store(int number, const Record& record) { slot(number) = record; }
    void clear(int number) { slot(number).reset(); }
    void clear_all() { slots_.fill(std::nullopt); }

private:
    const std::optional<Record>& slot(int number) const { return slots_.at(number - 1); }
    std::optional<Record>& slot(int number) { return slots_.at(number - 1); }

    std::array<std::optional<Record>, N> slots_;
};

using CurrentLabTable = LabSlotTable<CurrentLabRecord, 4>;
using PreviousLabTable = LabSlotTable<PreviousLabRecord, 6>;

// The process-wide tables, empty at start; the editors write them, generating only reads them.
extern CurrentLabTable labs_current_data_array;
extern PreviousLabTable labs_previous_data_array;
