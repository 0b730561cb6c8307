#pragma once

#include "labs/lab_editor.h"
#include "ui_clt.h"

// Edits current laboratory slot 1 to 4; the constructor returns once the editor has closed.
class XMLTemplateCurrentLab : public LabEditor {
    Q_OBJECT
public:
    explicit XMLTemplateCurrentLab(int current_lab_edit);

    void add_current_lab_action();

private:
    void clear_slot() override;

    Ui_CurrentLab ui;
    const int current_lab_edit;
};
