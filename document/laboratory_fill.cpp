/*
 * Turns the filled laboratory slots into one sequence of entries and writes that sequence into the
 * document. Both kinds of record become the same LabEntry, so the writing code needs no
 * distinction between previous and current ones. The order is settled entirely in
 * laboratory_sequence(); fill_laboratories() keeps the order it is given.
 */
#include "document/laboratory_fill.h"

#include "document/text_rules.h"
#include "labs/lab_ordering.h"

namespace {

LabEntry entry_of(const PreviousLabRecord& record, int number) {
    return {QStringLiteral("previous"), lab_texts(record, number), record.status_text,
            record.begin_date, record.end_date};
}

LabEntry entry_of(const CurrentLabRecord& record, int number) {
    return {QStringLiteral("current"), lab_texts(record, number), record.status_text,
            record.begin_date, QString()};
}

template <typename Table>
void append_in_order(std::vector<LabEntry>& sequence, const Table& table, const LabOrder& order) {
    // Positions in the order count from 0 and slots from 1, so position 2 reads slot 3.
    for (const auto& [position, key] : order)
        sequence.push_back(entry_of(table.read(position + 1), position + 1));
}

void write_laboratory(ImportDocument& document, xmlNode* laboratory, const LabEntry& entry) {
    document.set_attribute(laboratory, "state", entry.state);
    // Finds the child in the template's entry and creates it in an appended one, which starts out
    // empty. There the order of the calls below becomes the order of the children.
    const auto child = [&](const char* name) { return document.child_element(laboratory, name); };
    xmlNode* uid = child("uid");
    // The UID is written with the text kind of the acronym it is made from.
    document.set_text(uid, laboratory_uid(entry.texts.acronym.text),
                      text_kind(entry.texts.acronym));
    document.add_verification_comment(uid);
    // The status "no status" is written as the word NULL; other statuses go in unchanged.
    const bool no_status = entry.status_text == QLatin1String("no status");
    document.set_text(child("status"), no_status ? QStringLiteral("NULL") : entry.status_text,
                      TextKind::ordinary);
    document.set_text(child("date_begin"), entry.begin_date, TextKind::ordinary);
    document.set_text(child("date_end"), entry.end_date, TextKind::ordinary);
    document.set_text(child("comments"), entry.texts.comments.text,
                      text_kind(entry.texts.comments));
}

}  // namespace

std::vector<LabEntry> laboratory_sequence(const PreviousLabTable& previous,
                                          const CurrentLabTable& current) {
    const LabOrdering ordering = order_laboratories(previous, current);
    std::vector<LabEntry> sequence;
    append_in_order(sequence, previous, ordering.index_array_previous);
    append_in_order(sequence, current, ordering.index_array_current);
    return sequence;
}

void fill_laboratories(ImportDocument& document, xmlNode* laboratories,
                       const std::vector<LabEntry>& sequence) {
    // The first laboratory reuses the template's entry, and later ones are appended behind it.
    // Three laboratories thus mean two appended elements, while an empty sequence leaves the
    // template's entry as it was.
    xmlNode* template_entry = ImportDocument::first_child_element(laboratories, "laboratory");
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        xmlNode* laboratory = i == 0 ? template_entry : document.append(laboratories, "laboratory");
        write_laboratory(document, laboratory, sequence[i]);
    }
}
