#pragma once

#include "document/person_form.h"
#include "labs/lab_slots.h"

#include <optional>
#include <vector>

struct CheckRefusal {
    QString message;
    FormField field;
    // Where the refused character stands in the text as typed, so that the user can find it.
    std::optional<int> character_position;
};

struct CheckQuestion {
    QString question;
    FormField field;  // where the user is taken when the answer is No
};

// What stands between a click on Generate and the document: at most one refusal, or else the
// questions to ask in order, each of which must be answered Yes.
struct GenerateChecks {
    std::optional<CheckRefusal> refusal;
    std::vector<CheckQuestion> questions;
};

GenerateChecks generate_checks(const PersonForm& form, const CurrentLabTable& current,
                               const PreviousLabTable& previous);
