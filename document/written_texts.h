#pragma once

#include "document/import_document.h"
#include "document/person_form.h"
#include "labs/lab_records.h"

#include <QString>
#include <vector>

enum class Writing {
    ordinary,
    cdata_rule,  // a CDATA section exactly when transliteration would change the text
    cdata,
};

// One text that goes from the form or a laboratory slot into the file. The checks refuse what
// XML cannot carry in it, the fills write it; both read it here, so the two cannot disagree.
struct WrittenText {
    FormField field;
    QString label;  // names the field in messages
    // As written, before the fills' own substitutions ("NULL", the "LAB_" prefix).
    QString text;
    int start = 0;  // of the text within the text as typed, which trimming may shorten at the front
    Writing writing = Writing::ordinary;
};

TextKind text_kind(const WrittenText& written);

struct IdentifierText {
    QString scheme;
    WrittenText code;
};

struct LinkText {
    WrittenText name;
    WrittenText url;
};

// The person fields' texts. Identifiers and links hold only those that reach the file, in the
// form's order.
struct PersonTexts {
    WrittenText first_name;
    WrittenText family_name;
    WrittenText state;
    WrittenText email;
    WrittenText phone;
    WrittenText comments;
    WrittenText orcid;
    std::vector<IdentifierText> identifiers;
    std::vector<LinkText> links;
    // Derived from the written names.
    QString experimentalist_uid;
    QString experimentalist_acronym;
};

PersonTexts person_texts(const PersonForm& form);

struct LabTexts {
    WrittenText acronym;
    WrittenText comments;
};

// The number is the slot's, counted from 1.
LabTexts lab_texts(const CurrentLabRecord& record, int number);
LabTexts lab_texts(const PreviousLabRecord& record, int number);
