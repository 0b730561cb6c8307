/*
 * Both record types go through one list of checks that stops at the first finding: acronym,
 * beginning date, ending date, then status. The status question is reached only when nothing is
 * refused, so a result never holds both.
 */
#include "document/lab_checks.h"

#include "document/text_rules.h"

namespace {

// The current-laboratory form has no ending date to check.
LabChecks checks_of(const QString& acronym, const QString& begin_date,
                    const std::optional<QString>& end_date, int status_index) {
    // An acronym of blanks alone counts as missing.
    if (trim_white_space(acronym).isEmpty())
        return {LabRefusal{QStringLiteral("Lab Acronym is mandatory!"), LabField::acronym}, {}};
    if (begin_date == unset_lab_date)
        return {LabRefusal{QStringLiteral("Beginning date is mandatory!\nWe need this for DOI"),
                           LabField::begin_date},
                {}};
    // An empty optional never equals a date, so current laboratories pass this check.
    if (end_date == unset_lab_date)
        return {LabRefusal{QStringLiteral("Ending date is mandatory!\nWe need this for DOI"),
                           LabField::end_date},
                {}};
    // Index 0 stands for an empty status, which is allowed once confirmed.
    if (status_index == 0)
        return {{},
                LabQuestion{QStringLiteral("Are you sure to leave the status empty?"),
                            LabField::status}};
    return {};
}

}  // namespace

LabChecks lab_checks(const CurrentLabRecord& record) {
    return checks_of(record.acronym, record.begin_date, std::nullopt, record.status_index);
}

LabChecks lab_checks(const PreviousLabRecord& record) {
    return checks_of(record.acronym, record.begin_date, record.end_date, record.status_index);
}
