#include "labs/previous_lab_editor.h"

#include "labs/lab_slots.h"

XMLTemplatePreviousLab::XMLTemplatePreviousLab(int previous_lab_edit)
    : previous_lab_edit(previous_lab_edit) {
    ui.setupUi(this);
    std::optional<LabFormValues> stored;
    if (!labs_previous_data_array.is_empty(previous_lab_edit))
        stored = labs_previous_data_array.read(previous_lab_edit);
    show_record(QStringLiteral("Add/Edit previous lab %1").arg(previous_lab_edit),
                {ui.p_lab_acronym, ui.p_status, ui.p_begin_date, ui.p_end_date, ui.p_lab_comment,
                 ui.buttonBox, ui.clear_btn, ui.cancel_btn},
                stored);
    connect(ui.buttonBox, &QPushButton::clicked, this,
            &XMLTemplatePreviousLab::add_previous_lab_action);
    run_modal();
}

void XMLTemplatePreviousLab::add_previous_lab_action() {
    save_and_close();
}

void XMLTemplatePreviousLab::store_in_slot(const LabFormValues& values) {
    labs_previous_data_array.store(previous_lab_edit, values);
}

void XMLTemplatePreviousLab::clear_slot() {
    labs_previous_data_array.clear(previous_lab_edit);
}
