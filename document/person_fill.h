#pragma once

#include "document/import_document.h"
#include "document/laboratory_fill.h"
#include "document/person_form.h"

// Writes the form and the laboratories into the experimentalist record; gives back the
// experimentalist UID as written into its uid element.
QString fill_experimentalist(ImportDocument& document, const PersonForm& form,
                             const std::vector<LabEntry>& laboratories);
