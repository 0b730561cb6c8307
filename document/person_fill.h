#pragma once

#include "document/import_document.h"
#include "document/laboratory_fill.h"
#include "document/written_texts.h"

// Writes the person's texts and the laboratories into the experimentalist record.
void fill_experimentalist(ImportDocument& document, const PersonTexts& texts,
                          const std::vector<LabEntry>& laboratories);
