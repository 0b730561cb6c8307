#pragma once

#include "labs/lab_records.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTextEdit;

// The widgets of one editor form; end_date is null where the form has no ending date.
struct LabEditorFields {
    QLineEdit* acronym;
    QComboBox* status;
    QDateEdit* begin_date;
    QDateEdit* end_date;
    QTextEdit* comment;
    QPushButton* save;
    QPushButton* clear;
    QPushButton* cancel;
};

// What an editor shows and saves: every field a record can have; the current-laboratory editor
// leaves the ending date empty.
using LabFormValues = PreviousLabRecord;

// Everything the current and the previous laboratory editors share: filling the form from a
// slot, the checks of "Save and Close", "Clear this form" and "Close without change".
class LabEditor : public QDialog {
    Q_OBJECT
public:
    void close_add_lab();
    void clear_add_lab();
    void dialog_critical(const QString& message);

protected:
    LabEditor();

    void show_record(const QString& title, const LabEditorFields& fields,
                     const std::optional<LabFormValues>& stored);
    void run_modal();
    // Stores the form into the slot and closes, once the checks and the status question pass.
    void save_and_close();

    virtual void store_in_slot(const LabFormValues& values) = 0;
    virtual void clear_slot() = 0;

private:
    std::optional<LabFormValues> checked_values();

    LabEditorFields fields_{};
};
