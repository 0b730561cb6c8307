#include "document/generation.h"

#include "document/laboratory_fill.h"
#include "document/person_fill.h"

FilledDocument generate_import_document(const PersonForm& form, const PreviousLabTable& previous,
                                        const CurrentLabTable& current) {
    const std::vector<LabEntry> laboratories = laboratory_sequence(previous, current);
    ImportDocument document = ImportDocument::build();
    const QString uid = fill_experimentalist(document, form, laboratories);
    return {std::move(document), uid};
}

QString proposed_file_name(const QString& experimentalist_uid) {
    QString name = experimentalist_uid;
    for (QChar& character : name) {
        if (character.category() == QChar::Other_Control ||
            QStringLiteral("/\\:*?\"<>|").contains(character))
            character = QLatin1Char('_');
    }
    return name + QStringLiteral(".xml");
}
