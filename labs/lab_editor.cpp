/*
 * Moves a laboratory record from its slot into a dialog's widgets and back. An editor first hands
 * over its widgets through set_up_form, because filling, checking, saving and clearing all go
 * through the pointers kept there. show_record then fills the form, and run_modal blocks until the
 * dialog closes. Saving runs the other way: the dates must be whole, the widgets are read into a
 * record, lab_checks judges it, and only then does the table change and the dialog close.
 */
#include "labs/lab_editor.h"

#include "window_parts/accessible_texts.h"
#include "window_parts/date_typing.h"
#include "window_parts/drawing_aids/drawing_aids.h"
#include "window_parts/importance_styles.h"
#include "window_parts/message_boxes.h"
#include "window_parts/one_line_fields.h"
#include "window_parts/opener_window.h"
#include "window_parts/typed_text.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <type_traits>
#include <utility>

namespace {

QDate unset_date() {
    return lab_date(unset_lab_date);
}

void prepare_date(QDateEdit* field) {
    field->setDisplayFormat(lab_date_format);
    field->setDate(unset_date());
    type_dates_as_shown(*field);
}

// Lets if constexpr drop the end date lines for CurrentLabRecord, which has no such member; a
// plain if would not compile.
template <typename Record>
constexpr bool has_end_date = std::is_same_v<Record, PreviousLabRecord>;

template <typename Record>
void fill_form(const LabEditorFields& fields, const Record& record) {
    fields.acronym->setText(record.acronym);
    fields.status->setCurrentIndex(record.status_index);
    fields.begin_date->setDate(lab_date(record.begin_date));
    if constexpr (has_end_date<Record>)
        fields.end_date->setDate(lab_date(record.end_date));
    fields.comment->setPlainText(record.comments);
}

template <typename Record>
Record typed_record(const LabEditorFields& fields) {
    Record record;
    record.acronym = fields.acronym->text();
    record.status_index = fields.status->currentIndex();
    record.status_text = fields.status->currentText();
    // Goes through the shared text format, so 5 October 1999 is held as 1999-10-05 and fill_form
    // can read it back.
    record.begin_date = lab_date_text(fields.begin_date->date());
    if constexpr (has_end_date<Record>)
        record.end_date = lab_date_text(fields.end_date->date());
    record.comments = typed_plain_text(*fields.comment);
    return record;
}

}  // namespace

LabEditor::LabEditor() : QDialog(nullptr) {}

void LabEditor::set_up_form(const QString& title, const LabEditorFields& fields) {
    // Must come first: field_importance() below builds its table from these pointers.
    fields_ = fields;
    setWindowTitle(title);
    set_accessible_texts(*this, field_importance());

    apply_importance_styles(field_importance());
    keep_on_one_line(fields.acronym);
    // Entry n lands at row n, so the row doubles as the record's status_index: row 3 is
    // "post-doc".
    for (int index = 0; index < lab_status_entries.size(); ++index)
        fields.status->insertItem(index, lab_status_entries[index]);
    prepare_date(fields.begin_date);
    if (fields.end_date != nullptr)
        prepare_date(fields.end_date);
    take_plain_text_only(*fields.comment);

    for (QPushButton* button : {fields.save, fields.clear, fields.cancel})
        pad_button(*button);
    install_drawing_aids(*this);
    connect(fields.cancel, &QPushButton::clicked, this, &LabEditor::close_add_lab);
    connect(fields.clear, &QPushButton::clicked, this, &LabEditor::clear_add_lab);
}

ImportanceTable LabEditor::field_importance() const {
    ImportanceTable table = {{fields_.acronym, Importance::mandatory},
                             {fields_.status, Importance::recommended},
                             {fields_.begin_date, Importance::mandatory}};
    if (fields_.end_date != nullptr)
        table.push_back({fields_.end_date, Importance::mandatory});
    table.push_back({fields_.comment, Importance::optional});
    return table;
}

void LabEditor::show_record(const CurrentLabRecord& record) {
    fill_form(fields_, record);
}

void LabEditor::show_record(const PreviousLabRecord& record) {
    fill_form(fields_, record);
}

void LabEditor::run_modal() {
    // Changing window flags hides a visible window, and modality takes effect only at the next
    // show, so both are set before showing.
    setWindowFlags(Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    show_over_opener(*this);
    exec();
}

// The record type is deduced from what read() returns; decltype does not evaluate the call, so an
// empty slot is not read here. Each early return leaves the slot unchanged and the dialog open
// with what was typed.
template <typename Table>
void LabEditor::save_checked(Table& table, int number) {
    if (!dates_are_whole())
        return;
    using Record = std::decay_t<decltype(table.read(number))>;
    const Record record = typed_record<Record>(fields_);
    if (!let_through(lab_checks(record)))
        return;
    table.store(number, record);
    accept();
}

void LabEditor::save_into(CurrentLabTable& table, int number) {
    save_checked(table, number);
}

void LabEditor::save_into(PreviousLabTable& table, int number) {
    save_checked(table, number);
}

// A date field that shows no whole date would store the date it held before, which the user no
// longer sees.
bool LabEditor::dates_are_whole() {
    const std::pair<QDateEdit*, const char*> dates[] = {{fields_.begin_date, "Beginning date"},
                                                        {fields_.end_date, "Ending date"}};
    for (const auto& [field, name] : dates) {
        // The null test comes first because the form for current laboratories has no ending date
        // to dereference.
        if (field == nullptr || shows_whole_date(*field))
            continue;
        dialog_critical(QStringLiteral("%1 is not a whole date: type it in full, as year-month-day "
                                       "(for example 1999-10-05).")
                            .arg(QLatin1String(name)));
        field->setFocus();
        return false;
    }
    return true;
}

// A refusal ends the save without asking the question; with neither present, the record passes
// without a message.
bool LabEditor::let_through(const LabChecks& checks) {
    if (checks.refusal) {
        dialog_critical(checks.refusal->message);
        widget_of(checks.refusal->field)->setFocus();
        return false;
    }
    if (checks.question && !confirm(this, checks.question->question)) {
        widget_of(checks.question->field)->setFocus();
        return false;
    }
    return true;
}

// The checks must name a field that the form has: end_date is null for a current laboratory, and
// let_through uses the result without testing it.
QWidget* LabEditor::widget_of(LabField field) const {
    switch (field) {
        case LabField::acronym: return fields_.acronym;
        case LabField::status: return fields_.status;
        case LabField::begin_date: return fields_.begin_date;
        case LabField::end_date: return fields_.end_date;
    }
    return nullptr;
}

// Puts back the values of an unset form, with row 0 meaning "no status", then leaves the slot to
// the editor's override, since this class does not know the table. Answering No changes nothing.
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

// Ends exec() without storing the form.
void LabEditor::close_add_lab() {
    close();
}

void LabEditor::dialog_critical(const QString& message) {
    show_error_box(this, message);
}
