/*
 * Binds the shared editor to one current laboratory slot, which its handlers store to and clear.
 */
#include "labs/current_lab_editor.h"

XMLTemplateCurrentLab::XMLTemplateCurrentLab(int current_lab_edit)
    : current_lab_edit(current_lab_edit) {
    ui.setupUi(this);
    set_up_form(QStringLiteral("Add/Edit current lab %1").arg(current_lab_edit),
                {ui.c_lab_acronym, ui.c_status, ui.c_begin_date, nullptr, ui.c_lab_comment,
                 ui.buttonBox, ui.clear_btn, ui.cancel_btn});
    if (!labs_current_data_array.is_empty(current_lab_edit))
        show_record(labs_current_data_array.read(current_lab_edit));
    connect(ui.buttonBox, &QPushButton::clicked, this,
            &XMLTemplateCurrentLab::add_current_lab_action);
    // Comes last because it blocks until the dialog closes; a connection made after it would be
    // too late for the user's clicks.
    run_modal();
}

void XMLTemplateCurrentLab::add_current_lab_action() {
    save_into(labs_current_data_array, current_lab_edit);
}

void XMLTemplateCurrentLab::clear_slot() {
    labs_current_data_array.clear(current_lab_edit);
}
