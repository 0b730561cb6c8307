#include "document/generate_checks.h"

#include "document/person_fill.h"
#include "document/text_rules.h"

namespace {

struct WrittenText {
    FormField field;
    QString label;
    QString text;  // as it goes into the document
    int start;     // of that text in the text as typed
};

WrittenText trimmed(FormField field, const QString& label, const QString& typed) {
    return {field, label, trim_white_space(typed), leading_white_space_length(typed)};
}

WrittenText as_typed(FormField field, const QString& label, const QString& typed) {
    return {field, label, typed, 0};
}

std::vector<WrittenText> written_person_texts(const PersonForm& form) {
    std::vector<WrittenText> texts = {
        trimmed({FormField::first_name}, QStringLiteral("First name"), form.first_name),
        trimmed({FormField::family_name}, QStringLiteral("Family name"), form.family_name),
        trimmed({FormField::email}, QStringLiteral("Email"), form.email),
        trimmed({FormField::phone}, QStringLiteral("Phone"), form.phone),
        as_typed({FormField::comments}, QStringLiteral("Any additional information"),
                 form.comments),
        trimmed({FormField::orcid}, QStringLiteral("ORCID identifier"), form.orcid),
        trimmed({FormField::isni}, QStringLiteral("ISNI"), form.isni),
        trimmed({FormField::researcher_id}, QStringLiteral("Researcher ID"), form.researcher_id),
        trimmed({FormField::scopus_author_id}, QStringLiteral("Scopus Author ID"),
                form.scopus_author_id),
    };
    for (int number = 1; number <= int(form.links.size()); ++number) {
        const WebLink& link = form.links[number - 1];
        if (!link_pair_counts(link))
            continue;
        const QString group = QStringLiteral("Web link %1 ").arg(number);
        texts.push_back(
            as_typed({FormField::link_name, number}, group + QStringLiteral("name"), link.name));
        texts.push_back(
            as_typed({FormField::link_url, number}, group + QStringLiteral("URL"), link.url));
    }
    return texts;
}

QString current_lab_button_text(int number) {
    return number == 1 ? QStringLiteral("Your main current laboratory")
                       : QStringLiteral("Current Lab %1").arg(number);
}

template <typename Table>
void add_lab_texts(std::vector<WrittenText>& texts, const Table& table, FormField::Kind kind,
                   QString (*button_text)(int)) {
    for (int number = 1; number <= Table::size; ++number) {
        if (table.is_empty(number))
            continue;
        const auto& record = table.read(number);
        const QString slot = button_text(number) + QStringLiteral(": ");
        texts.push_back(
            as_typed({kind, number}, slot + QStringLiteral("Lab Acronym"), record.acronym));
        texts.push_back(as_typed({kind, number}, slot + QStringLiteral("Additional information"),
                                 record.comments));
    }
}

std::optional<CheckRefusal> unwritable_text(const PersonForm& form, const CurrentLabTable& current,
                                            const PreviousLabTable& previous) {
    std::vector<WrittenText> texts = written_person_texts(form);
    add_lab_texts(texts, current, FormField::current_lab, current_lab_button_text);
    add_lab_texts(texts, previous, FormField::previous_lab,
                  [](int number) { return QStringLiteral("Previous Lab %1").arg(number); });
    for (const WrittenText& written : texts) {
        if (const auto character = first_unwritable_character(written.text)) {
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
    if (trim_white_space(form.first_name).isEmpty())
        return {CheckRefusal{QStringLiteral("First name is mandatory!"), {FormField::first_name}},
                {}};
    if (trim_white_space(form.family_name).isEmpty())
        return {CheckRefusal{QStringLiteral("Family name is mandatory!"), {FormField::family_name}},
                {}};
    if (no_current_laboratory(current))
        return {CheckRefusal{QStringLiteral("At least on current lab is mandatory!"),
                             {FormField::current_lab, 1}},
                {}};
    if (auto refusal = unwritable_text(form, current, previous))
        return {std::move(refusal), {}};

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
