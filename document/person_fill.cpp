/*
 * Walks the child elements of the template's experimentalist element and fills each through a rule
 * looked up by its local name. The template therefore decides which fields appear and in what
 * order, and an element without a rule keeps its template content. Simple fields are written
 * directly, while identifiers, links and laboratories are repeated entries that grow from the one
 * the template provides.
 */
#include "document/person_fill.h"

#include <functional>
#include <map>

namespace {

// Used for ORCID and email, where an empty text is written as the word NULL. Other empty fields,
// such as the phone, stay empty.
QString or_null(const QString& text) {
    return text.isEmpty() ? QStringLiteral("NULL") : text;
}

// Fills the container's template entry with the first item and appends one entry for each
// further item; with no item the template entry stays with empty texts.
template <typename Item, typename Write>
void fill_entries(ImportDocument& document, xmlNode* container, const char* entry_name,
                  const std::vector<Item>& items, Write write, std::vector<const char*> children) {
    // The container must already hold one entry of this name, as both branches below start from
    // it.
    xmlNode* template_entry = ImportDocument::first_child_element(container, entry_name);
    if (items.empty()) {
        // The names in children matter only here. Each must exist in the template's entry, because
        // this lookup does not create what it fails to find.
        for (const char* name : children)
            document.set_text(ImportDocument::first_child_element(template_entry, name), QString(),
                              TextKind::ordinary);
        return;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        // With items A and B, A goes into the template's entry and B into an appended one. The
        // appended entry has no children yet, so child() creates them in the order in which write
        // asks for them.
        xmlNode* entry = i == 0 ? template_entry : document.append(container, entry_name);
        const auto child = [&](const char* name) { return document.child_element(entry, name); };
        write(child, items[i]);
    }
}

}  // namespace

void fill_experimentalist(ImportDocument& document, const PersonTexts& texts,
                          const std::vector<LabEntry>& laboratories) {
    const auto write = [&document](xmlNode* element, const WrittenText& written) {
        document.set_text(element, written.text, text_kind(written));
    };

    using Rule = std::function<void(xmlNode*)>;
    // The rules capture the arguments and the write helper by reference, so they are valid only
    // during this call. The map's own sorting has no effect on the document.
    const std::map<QString, Rule> rules = {
        {QStringLiteral("uid"),
         [&](xmlNode* element) {
             // The text goes in before the comment, since set_text() clears the element first. The
             // acronym rule keeps the same order.
             document.set_text(element, texts.experimentalist_uid, TextKind::ordinary);
             document.add_verification_comment(element);
         }},
        {QStringLiteral("first_name"), [&](xmlNode* element) { write(element, texts.first_name); }},
        {QStringLiteral("family_name"),
         [&](xmlNode* element) { write(element, texts.family_name); }},
        {QStringLiteral("acronym"),
         [&](xmlNode* element) {
             document.set_text(element, texts.experimentalist_acronym, TextKind::ordinary);
             document.add_verification_comment(element);
         }},
        {QStringLiteral("orcid_identifier"),
         [&](xmlNode* element) {
             // The text kind comes from the original text even when NULL is written in its place.
             document.set_text(element, or_null(texts.orcid.text), text_kind(texts.orcid));
         }},
        {QStringLiteral("alternate_identifiers"),
         [&](xmlNode* element) {
             fill_entries(document, element, "alternate_identifier", texts.identifiers,
                          [&](const auto& child, const IdentifierText& identifier) {
                              // The scheme is always written as ordinary text, whereas the code
                              // follows its own text kind.
                              document.set_text(child("scheme"), identifier.scheme,
                                                TextKind::ordinary);
                              write(child("code"), identifier.code);
                          },
                          {"scheme", "code"});
         }},
        {QStringLiteral("state"), [&](xmlNode* element) { write(element, texts.state); }},
        {QStringLiteral("laboratories"),
         [&](xmlNode* element) { fill_laboratories(document, element, laboratories); }},
        {QStringLiteral("email"),
         [&](xmlNode* element) {
             document.set_text(element, or_null(texts.email.text), text_kind(texts.email));
         }},
        {QStringLiteral("phone"), [&](xmlNode* element) { write(element, texts.phone); }},
        {QStringLiteral("links"),
         [&](xmlNode* element) {
             fill_entries(document, element, "link", texts.links,
                          [&](const auto& child, const LinkText& link) {
                              write(child("name"), link.name);
                              write(child("url"), link.url);
                          },
                          {"name", "url"});
         }},
        {QStringLiteral("comments"), [&](xmlNode* element) { write(element, texts.comments); }},
    };

    // A rule changes only the inside of its own element, so the listed siblings stay valid
    // throughout the loop.
    for (xmlNode* child : ImportDocument::children(document.experimentalist())) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const auto rule = rules.find(ImportDocument::local_name(child));
        if (rule != rules.end())
            rule->second(child);
    }
}
