#include "labs/lab_editor.h"

#include "app/accessible_texts.h"
#include "app/drawing_aids.h"
#include "app/importance_styles.h"
#include "app/message_boxes.h"
#include "app/one_line_fields.h"
#include "app/typed_text.h"
#include "document/text_rules.h"
#include "labs/lab_records.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

QDate unset_date() {
    return lab_date(unset_lab_date);
}

void prepare_date(QDateEdit* field, const std::optional<QString>& stored) {
    apply_importance_style(field, Importance::mandatory);
    field->setDisplayFormat(lab_date_format);
    field->setDate(stored ? lab_date(*stored) : unset_date());
}

bool is_unset(const QDateEdit* field) {
    return lab_date_text(field->date()) == unset_lab_date;
}

}  // namespace

LabEditor::LabEditor() : QDialog(nullptr) {}

void LabEditor::show_record(const QString& title, const LabEditorFields& fields,
                            const std::optional<LabFormValues>& stored) {
    fields_ = fields;
    setWindowTitle(title);
    set_accessible_texts(*this);

    apply_importance_style(fields.acronym, Importance::mandatory);
    keep_on_one_line(fields.acronym);
    if (stored)
        fields.acronym->setText(stored->acronym);

    apply_importance_style(fields.status, Importance::recommended);
    for (int index = 0; index < lab_status_entries.size(); ++index)
        fields.status->insertItem(index, lab_status_entries[index]);
    if (stored)
        fields.status->setCurrentIndex(stored->status_index);

    prepare_date(fields.begin_date, stored ? std::optional(stored->begin_date) : std::nullopt);
    if (fields.end_date != nullptr)
        prepare_date(fields.end_date, stored ? std::optional(stored->end_date) : std::nullopt);

    apply_importance_style(fields.comment, Importance::optional);
    if (stored)
        fields.comment->setPlainText(stored->comments);

    for (QPushButton* button : {fields.save, fields.clear, fields.cancel})
        button->setStyleSheet(button_padding_style);
    install_drawing_aids(*this);
    connect(fields.cancel, &QPushButton::clicked, this, &LabEditor::close_add_lab);
    connect(fields.clear, &QPushButton::clicked, this, &LabEditor::clear_add_lab);
}

void LabEditor::run_modal() {
    setWindowFlags(Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    show();
    exec();
}

std::optional<LabFormValues> LabEditor::checked_values() {
    if (trim_white_space(fields_.acronym->text()).isEmpty()) {
        dialog_critical(QStringLiteral("Lab Acronym is mandatory!"));
        fields_.acronym->setFocus();
        return std::nullopt;
    }
    if (is_unset(fields_.begin_date)) {
        dialog_critical(QStringLiteral("Beginning date is mandatory!\nWe need this for DOI"));
        fields_.begin_date->setFocus();
        return std::nullopt;
    }
    if (fields_.end_date != nullptr && is_unset(fields_.end_date)) {
        dialog_critical(QStringLiteral("Ending date is mandatory!\nWe need this for DOI"));
        fields_.end_date->setFocus();
        return std::nullopt;
    }
    if (fields_.status->currentIndex() == 0 &&
        !confirm(this, QStringLiteral("Are you sure to leave the status empty?"))) {
        fields_.status->setFocus();
        return std::nullopt;
    }
    LabFormValues values;
    values.acronym = fields_.acronym->text();
    values.status_index = fields_.status->currentIndex();
    values.status_text = fields_.status->currentText();
    values.begin_date = lab_date_text(fields_.begin_date->date());
    if (fields_.end_date != nullptr)
        values.end_date = lab_date_text(fields_.end_date->date());
    values.comments = typed_plain_text(*fields_.comment);
    return values;
}

void LabEditor::save_and_close() {
    if (const auto values = checked_values()) {
        store_in_slot(*values);
        accept();
    }
}

void LabEditor::clear_add_lab() {
    if (!confirm(this,
                 QStringLiteral("Are you sure to clear the form?\nAll its data will be lost")))
        return;
    fields_.acronym->setText(QString());
    fields_.status->setCurrentIndex(0);
    fields_.begin_date->setDate(unset_date());
    if (fields_.end_date != nullptr)
        fields_.end_date->setDate(unset_date());
    fields_.comment->setPlainText(QString());
    clear_slot();
}

void LabEditor::close_add_lab() {
    close();
}

void LabEditor::dialog_critical(const QString& message) {
    show_error_box(this, message);
}
