#pragma once

#include "labs/lab_records.h"

#include <QString>
#include <optional>

// A field of a laboratory editor's form.
enum class LabField { acronym, status, begin_date, end_date };

struct LabRefusal {
    QString message;
    LabField field;
};

struct LabQuestion {
    QString question;
    LabField field;  // where the user is taken when the answer is No
};

// What stands between "Save and Close" and the slot: at most one refusal, or else at most one
// question, which must be answered Yes.
struct LabChecks {
    std::optional<LabRefusal> refusal;
    std::optional<LabQuestion> question;
};

// The record as the editor's form holds it, before it is stored.
LabChecks lab_checks(const CurrentLabRecord& record);
LabChecks lab_checks(const PreviousLabRecord& record);
