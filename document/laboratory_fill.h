#pragma once

#include "document/import_document.h"
#include "document/written_texts.h"
#include "labs/lab_slots.h"

#include <vector>

// One laboratory as it goes into the document.
struct LabEntry {
    QString state;  // "previous" or "current"
    LabTexts texts;
    QString status_text;
    QString begin_date;
    QString end_date;  // empty for a current laboratory
};

// Previous laboratories, then current ones, each group in chronological order.
std::vector<LabEntry> laboratory_sequence(const PreviousLabTable& previous,
                                          const CurrentLabTable& current);

void fill_laboratories(ImportDocument& document, xmlNode* laboratories,
                       const std::vector<LabEntry>& sequence);
