#include "labs/current_lab_editor.h"

#include "labs/lab_slots.h"

XMLTemplateCurrentLab::XMLTemplateCurrentLab(int current_lab_edit)
    : current_lab_edit(current_lab_edit) {
    ui.setupUi(this);
    std::optional<LabFormValues> stored;
    if (!labs_current_data_array.is_empty(current_lab_edit)) {
        const CurrentLabRecord& record = labs_current_data_array.read(current_lab_edit);
        stored = LabFormValues{record.acronym,    record.status_index, record.status_text,
                               record.begin_date, QString(),           record.comments};
    }
    show_record(QStringLiteral("Add/Edit current lab %1").arg(current_lab_edit),
                {ui.c_lab_acronym, ui.c_status, ui.c_begin_date, nullptr, ui.c_lab_comment,
                 ui.buttonBox, ui.clear_btn, ui.cancel_btn},
                stored);
    connect(ui.buttonBox, &QPushButton::clicked, this,
            &XMLTemplateCurrentLab::add_current_lab_action);
    run_modal();
}

void XMLTemplateCurrentLab::add_current_lab_action() {
    save_and_close();
}

void XMLTemplateCurrentLab::store_in_slot(const LabFormValues& values) {
    labs_current_data_array.store(current_lab_edit,
                                  {values.acronym, values.status_index, values.status_text,
                                   values.begin_date, values.comments});
}

void XMLTemplateCurrentLab::clear_slot() {
    labs_current_data_array.clear(current_lab_edit);
}
