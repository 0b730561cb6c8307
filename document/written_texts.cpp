/*
 * Turns the typed form and the laboratory records into labelled texts, each carrying the field it
 * came from, its offset in the typed text and the way it is to be written. person_texts trims the
 * names, contact details and identifiers, keeps the state, comments and links as typed, leaves
 * blank entries out of the identifier and link lists, and then derives the UID and acronym.
 * lab_texts prepares the two texts of one slot without trimming, and text_kind settles whether a
 * text becomes CDATA.
 */
#include "document/written_texts.h"

#include "document/text_rules.h"

namespace {

// Adding start to a position in the trimmed text gives the position in the typed one: "  Ana"
// becomes "Ana" with start 2.
WrittenText trimmed(FormField field, const QString& label, const QString& typed,
                    Writing writing = Writing::ordinary) {
    return {field, label, trim_white_space(typed), leading_white_space_length(typed), writing};
}

WrittenText as_typed(FormField field, const QString& label, const QString& typed, Writing writing) {
    return {field, label, typed, 0, writing};
}

std::vector<IdentifierText> identifier_texts(const PersonForm& form) {
    const IdentifierText candidates[] = {
        {QStringLiteral("ISNI"), trimmed({FormField::isni}, QStringLiteral("ISNI"), form.isni)},
        {QStringLiteral("ResearcherID"),
         trimmed({FormField::researcher_id}, QStringLiteral("Researcher ID"), form.researcher_id)},
        {QStringLiteral("ScopusAuthorID"),
         trimmed({FormField::scopus_author_id}, QStringLiteral("Scopus Author ID"),
                 form.scopus_author_id)},
    };
    std::vector<IdentifierText> identifiers;
    for (const IdentifierText& candidate : candidates) {
        // Tested after trimming, so a code of blanks only is left out just like an empty one.
        // ORCID is not among the candidates; it stays in PersonTexts even when empty.
        if (!candidate.code.text.isEmpty())
            identifiers.push_back(candidate);
    }
    return identifiers;
}

// A pair counts only when both its name and its URL hold more than blanks; both are then
// written as typed.
std::vector<LinkText> link_texts(const PersonForm& form) {
    std::vector<LinkText> links;
    for (int number = 1; number <= int(form.links.size()); ++number) {
        const WebLink& link = form.links[number - 1];
        if (trim_white_space(link.name).isEmpty() || trim_white_space(link.url).isEmpty())
            continue;
        // number is the place in the form, not among the kept links: if only the third pair is
        // filled, its labels still begin "Web link 3".
        const QString group = QStringLiteral("Web link %1 ").arg(number);
        links.push_back({as_typed({FormField::link_name, number}, group + QStringLiteral("name"),
                                  link.name, Writing::cdata_rule),
                         as_typed({FormField::link_url, number}, group + QStringLiteral("URL"),
                                  link.url, Writing::cdata)});
    }
    return links;
}

// A template because the two record types have no common base, only members of the same names.
// Both texts point to the same slot button.
template <typename Record>
LabTexts lab_texts_of(const Record& record, FormField slot, const QString& button_text) {
    const QString prefix = button_text + QStringLiteral(": ");
    return {
        as_typed(slot, prefix + QStringLiteral("Lab Acronym"), record.acronym, Writing::ordinary),
        as_typed(slot, prefix + QStringLiteral("Additional information"), record.comments,
                 Writing::cdata_rule)};
}

}  // namespace

TextKind text_kind(const WrittenText& written) {
    switch (written.writing) {
        case Writing::ordinary: return TextKind::ordinary;
        // The letter é has a replacement, so "Zoé" becomes CDATA while "Zoe" stays ordinary.
        case Writing::cdata_rule:
            return needs_cdata(written.text) ? TextKind::cdata : TextKind::ordinary;
        case Writing::cdata: return TextKind::cdata;
    }
    return TextKind::ordinary;
}

PersonTexts person_texts(const PersonForm& form) {
    PersonTexts texts = {
        trimmed({FormField::first_name}, QStringLiteral("First name"), form.first_name,
                Writing::cdata_rule),
        trimmed({FormField::family_name}, QStringLiteral("Family name"), form.family_name,
                Writing::cdata_rule),
        as_typed({FormField::state}, QStringLiteral("State"), form.state, Writing::ordinary),
        trimmed({FormField::email}, QStringLiteral("Email"), form.email),
        trimmed({FormField::phone}, QStringLiteral("Phone"), form.phone),
        as_typed({FormField::comments}, QStringLiteral("Any additional information"), form.comments,
                 Writing::cdata_rule),
        trimmed({FormField::orcid}, QStringLiteral("ORCID identifier"), form.orcid),
        identifier_texts(form),
        link_texts(form),
    };
    // Needs the trimmed names set above: " Ana" and "de Souza" give EXPER_Ana_De-souza and, below,
    // the acronym ADS.
    texts.experimentalist_uid = experimentalist_uid(texts.first_name.text, texts.family_name.text);
    texts.experimentalist_acronym =
        experimentalist_acronym(texts.first_name.text, texts.family_name.text);
    return texts;
}

LabTexts lab_texts(const CurrentLabRecord& record, int number) {
    const QString button_text = number == 1 ? QStringLiteral("Your main current laboratory")
                                            : QStringLiteral("Current Lab %1").arg(number);
    return lab_texts_of(record, {FormField::current_lab, number}, button_text);
}

LabTexts lab_texts(const PreviousLabRecord& record, int number) {
    return lab_texts_of(record, {FormField::previous_lab, number},
                        QStringLiteral("Previous Lab %1").arg(number));
}
