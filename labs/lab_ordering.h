#pragma once

#include "labs/lab_slots.h"

#include <utility>
#include <vector>

// (slot position counted from 0, date key of the begin date)
using LabOrder = std::vector<std::pair<int, int>>;

// Grows strictly with the date, so that no two days share a key.
int date_key(const QString& date_text);

struct LabOrdering {
    LabOrder index_array_previous;
    LabOrder index_array_current;
};

// The filled slots of each table in chronological order of their begin dates; equal dates
// keep slot order.
LabOrdering order_laboratories(const PreviousLabTable& previous, const CurrentLabTable& current);
