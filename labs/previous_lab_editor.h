#pragma once

#include "labs/lab_editor.h"
#include "ui_plt.h"

// Edits previous laboratory slot 1 to 6; the constructor returns once the editor has closed.
class XMLTemplatePreviousLab : public LabEditor {
    Q_OBJECT
public:
    explicit XMLTemplatePreviousLab(int previous_lab_edit);

    void add_previous_lab_action();

private:
    void clear_slot() override;

    Ui_PreviousLab ui;
    const int previous_lab_edit;
};
