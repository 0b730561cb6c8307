/*
 * Binds the shared editor to one previous laboratory slot, with an ending date as well; saving and
 * clearing touch that slot only.
 */
#include "labs/previous_lab_editor.h"

XMLTemplatePreviousLab::XMLTemplatePreviousLab(int previous_lab_edit)
    : previous_lab_edit(previous_lab_edit) {
    ui.setupUi(this);
    // setupUi has to run first, since it creates the widgets whose pointers are handed over here.
    set_up_form(QStringLiteral("Add/Edit previous lab %1").arg(previous_lab_edit),
                {ui.p_lab_acronym, ui.p_status, ui.p_begin_date, ui.p_end_date, ui.p_lab_comment,
                 ui.buttonBox, ui.clear_btn, ui.cancel_btn});
    if (!labs_previous_data_array.is_empty(previous_lab_edit))
        show_record(labs_previous_data_array.read(previous_lab_edit));
    connect(ui.buttonBox, &QPushButton::clicked, this,
            &XMLTemplatePreviousLab::add_previous_lab_action);
    run_modal();
}

void XMLTemplatePreviousLab::add_previous_lab_action() {
    save_into(labs_previous_data_array, previous_lab_edit);
}

void XMLTemplatePreviousLab::clear_slot() {
    labs_previous_data_array.clear(previous_lab_edit);
}
