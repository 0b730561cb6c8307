#pragma once

#include "document/import_document.h"
#include "document/person_form.h"
#include "labs/lab_slots.h"

struct FilledDocument {
    ImportDocument document;
    // The experimentalist UID and ".xml", as a bare file name that no file system refuses.
    QString proposed_file_name;
};

// Builds a fresh document from the template and fills it; the form and the slots are only read.
FilledDocument generate_import_document(const PersonForm& form, const CurrentLabTable& current,
                                        const PreviousLabTable& previous);
