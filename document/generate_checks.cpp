/*
 * Puts the form and both laboratory tables through a fixed series of checks and returns at the
 * first refusal: first name, family name, a current laboratory, then characters that XML cannot
 * hold. The questions are only gathered once all of these have passed, so a refusal always comes
 * with an empty question list. Names and characters are checked in the texts made by person_texts
 * and lab_texts, while the questions look at the form itself.
 */
#include "document/generate_checks.h"

#include "document/text_rules.h"
#include "document/written_texts.h"

namespace {

// The form's order, then current slots 1 to 4, then previous slots 1 to 6: the order in which
// the user meets them, not the file's.
std::vector<WrittenText> texts_in_checking_order(const PersonTexts& person,
                                                 const CurrentLabTable& current,
                                                 const PreviousLabTable& previous) {
    // The order of this list decides which character is reported when several texts hold a bad
    // one. The derived experimentalist UID and acronym are not in it.
    std::vector<WrittenText> texts = {person.first_name, person.family_name, person.state,
                                      person.email,      person.phone,       person.comments,
                                      person.orcid};
    for (const IdentifierText& identifier : person.identifiers)
        texts.push_back(identifier.code);
    for (const LinkText& link : person.links) {
        texts.push_back(link.name);
        texts.push_back(link.url);
    }
    const auto add_slots = [&texts](const auto& table) {
        // Slots are numbered from 1, so the last one is table.size itself. The number also goes to
        // lab_texts together with the record.
        for (int number = 1; number <= table.size; ++number) {
            if (table.is_empty(number))
                continue;
            const LabTexts lab = lab_texts(table.read(number), number);
            texts.push_back(lab.acronym);
            texts.push_back(lab.comments);
        }
    };
    add_slots(current);
    add_slots(previous);
    return texts;
}

// Stops at the first bad character of the first text that has one. The reported position is
// counted in the text as typed: if the written text starts at offset 2 there and the character
// stands at 3 within it, the position is 5.
std::optional<CheckRefusal> unwritable_text(const std::vector<WrittenText>& texts) {
    for (const WrittenText& written : texts) {
        if (const auto character = first_unwritable_character(written.text)) {
            // Pads the code point to at least four hexadecimal digits: 0x1b gives "U+001B".
            const QString code = QStringLiteral("U+%1")
                                     .arg(uint(character->code_point), 4, 16, QLatin1Char('0'))
                                     .toUpper();
            return CheckRefusal{
                written.label + QStringLiteral(" holds a character that cannot be written "
                                               "to XML (%1). Please remove it.")
                                    .arg(code),
                written.field, written.start + character->position};
        }
    }
    return std::nullopt;
}

bool no_current_laboratory(const CurrentLabTable& current) {
    for (int number = 1; number <= CurrentLabTable::size; ++number) {
        if (!current.is_empty(number))
            return false;
    }
    return true;
}

}  // namespace

GenerateChecks generate_checks(const PersonForm& form, const CurrentLabTable& current,
                               const PreviousLabTable& previous) {
    const PersonTexts person = person_texts(form);
    if (person.first_name.text.isEmpty())
        return {CheckRefusal{QStringLiteral("First name is mandatory!"), {FormField::first_name}},
                {}};
    if (person.family_name.text.isEmpty())
        return {CheckRefusal{QStringLiteral("Family name is mandatory!"), {FormField::family_name}},
                {}};
    // No slot is filled at this point, so the refusal points at slot 1.
    if (no_current_laboratory(current))
        return {CheckRefusal{QStringLiteral("At least on current lab is mandatory!"),
                             {FormField::current_lab, 1}},
                {}};
    if (auto refusal = unwritable_text(texts_in_checking_order(person, current, previous)))
        return {std::move(refusal), {}};

    // The refusal stays empty from here on. Zero, one or two questions follow, email before ORCID.
    GenerateChecks checks;
    // Only a field with nothing at all in it asks; blanks alone pass without a question.
    if (form.email.isEmpty())
        checks.questions.push_back(
            {QStringLiteral("Are you sure to leave no email?"), {FormField::email}});
    if (form.orcid.isEmpty())
        checks.questions.push_back(
            {QStringLiteral("Are you sure to leave no ORCID?"), {FormField::orcid}});
    return checks;
}
