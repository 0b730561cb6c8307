/*
 * Fills a fresh document from the form and both laboratory tables, and makes the file name from
 * the same UID that goes into the document.
 */
#include "document/generation.h"

#include "document/laboratory_fill.h"
#include "document/person_fill.h"
#include "document/written_texts.h"

namespace {

QString proposed_file_name(const QString& experimentalist_uid) {
    QString name = experimentalist_uid;
    for (QChar& character : name) {
        // Each refused character is replaced one for one, so "a/b:c" becomes "a_b_c" and the name
        // keeps its length.
        if (character.category() == QChar::Other_Control ||
            QStringLiteral("/\\:*?\"<>|").contains(character))
            character = QLatin1Char('_');
    }
    return name + QStringLiteral(".xml");
}

}  // namespace

FilledDocument generate_import_document(const PersonForm& form, const CurrentLabTable& current,
                                        const PreviousLabTable& previous) {
    const PersonTexts texts = person_texts(form);
    ImportDocument document = ImportDocument::build();
    fill_experimentalist(document, texts, laboratory_sequence(previous, current));
    return {std::move(document), proposed_file_name(texts.experimentalist_uid)};
}
