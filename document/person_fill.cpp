#include "document/person_fill.h"

#include "document/text_rules.h"

#include <functional>
#include <map>

namespace {

TextKind cdata_rule(const QString& text) {
    return needs_cdata(text) ? TextKind::cdata : TextKind::ordinary;
}

QString or_null(const QString& text) {
    return text.isEmpty() ? QStringLiteral("NULL") : text;
}

// Fills the container's template entry with the first item and appends one entry for each
// further item; with no item the template entry stays with empty texts.
template <typename Item, typename Write>
void fill_entries(ImportDocument& document, xmlNode* container, const char* entry_name,
                  const std::vector<Item>& items, Write write, std::vector<const char*> children) {
    xmlNode* template_entry = ImportDocument::first_child_element(container, entry_name);
    if (items.empty()) {
        for (const char* name : children)
            document.set_text(ImportDocument::first_child_element(template_entry, name), QString(),
                              TextKind::ordinary);
        return;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        xmlNode* entry = i == 0 ? template_entry : document.append(container, entry_name);
        const auto child = [&](const char* name) { return document.child_element(entry, name); };
        write(child, items[i]);
    }
}

struct AlternateIdentifier {
    QString scheme;
    QString code;
};

std::vector<AlternateIdentifier> alternate_identifiers(const PersonForm& form) {
    std::vector<AlternateIdentifier> identifiers;
    const AlternateIdentifier candidates[] = {
        {QStringLiteral("ISNI"), trim_white_space(form.isni)},
        {QStringLiteral("ResearcherID"), trim_white_space(form.researcher_id)},
        {QStringLiteral("ScopusAuthorID"), trim_white_space(form.scopus_author_id)},
    };
    for (const AlternateIdentifier& candidate : candidates) {
        if (!candidate.code.isEmpty())
            identifiers.push_back(candidate);
    }
    return identifiers;
}

std::vector<WebLink> counted_links(const PersonForm& form) {
    std::vector<WebLink> links;
    for (const WebLink& link : form.links) {
        if (link_pair_counts(link))
            links.push_back(link);
    }
    return links;
}

}  // namespace

bool link_pair_counts(const WebLink& link) {
    return !trim_white_space(link.name).isEmpty() && !trim_white_space(link.url).isEmpty();
}

QString fill_experimentalist(ImportDocument& document, const PersonForm& form,
                             const std::vector<LabEntry>& laboratories) {
    const QString first_name = trim_white_space(form.first_name);
    const QString family_name = trim_white_space(form.family_name);
    const QString uid = experimentalist_uid(form.first_name, form.family_name);

    using Rule = std::function<void(xmlNode*)>;
    const std::map<QString, Rule> rules = {
        {QStringLiteral("uid"),
         [&](xmlNode* element) {
             document.set_text(element, uid, TextKind::ordinary);
             document.add_verification_comment(element);
         }},
        {QStringLiteral("first_name"),
         [&](xmlNode* element) { document.set_text(element, first_name, cdata_rule(first_name)); }},
        {QStringLiteral("family_name"),
         [&](xmlNode* element) {
             document.set_text(element, family_name, cdata_rule(family_name));
         }},
        {QStringLiteral("acronym"),
         [&](xmlNode* element) {
             document.set_text(element, experimentalist_acronym(form.first_name, form.family_name),
                               TextKind::ordinary);
             document.add_verification_comment(element);
         }},
        {QStringLiteral("orcid_identifier"),
         [&](xmlNode* element) {
             document.set_text(element, or_null(trim_white_space(form.orcid)), TextKind::ordinary);
         }},
        {QStringLiteral("alternate_identifiers"),
         [&](xmlNode* element) {
             fill_entries(document, element, "alternate_identifier", alternate_identifiers(form),
                          [&](const auto& child, const AlternateIdentifier& identifier) {
                              document.set_text(child("scheme"), identifier.scheme,
                                                TextKind::ordinary);
                              document.set_text(child("code"), identifier.code, TextKind::ordinary);
                          },
                          {"scheme", "code"});
         }},
        {QStringLiteral("state"),
         [&](xmlNode* element) { document.set_text(element, form.state, TextKind::ordinary); }},
        {QStringLiteral("laboratories"),
         [&](xmlNode* element) { fill_laboratories(document, element, laboratories); }},
        {QStringLiteral("email"),
         [&](xmlNode* element) {
             document.set_text(element, or_null(trim_white_space(form.email)), TextKind::ordinary);
         }},
        {QStringLiteral("phone"),
         [&](xmlNode* element) {
             document.set_text(element, trim_white_space(form.phone), TextKind::ordinary);
         }},
        {QStringLiteral("links"),
         [&](xmlNode* element) {
             fill_entries(document, element, "link", counted_links(form),
                          [&](const auto& child, const WebLink& link) {
                              document.set_text(child("name"), link.name, cdata_rule(link.name));
                              document.set_text(child("url"), link.url, TextKind::cdata);
                          },
                          {"name", "url"});
         }},
        {QStringLiteral("comments"),
         [&](xmlNode* element) {
             document.set_text(element, form.comments, cdata_rule(form.comments));
         }},
    };

    for (xmlNode* child : ImportDocument::children(document.experimentalist())) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const auto rule = rules.find(ImportDocument::local_name(child));
        if (rule != rules.end())
            rule->second(child);
    }
    return uid;
}
