#pragma once

#include "document/lab_checks.h"
#include "labs/lab_slots.h"
#include "window_parts/field_importance.h"

#include <QDialog>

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

// Everything the current and the previous laboratory editors share: setting up the form,
// showing a slot's record, "Save and Close" after lab_checks, "Clear this form" and "Close
// without change". This class connects the last two. Each editor connects "Save and Close"
// itself, in its constructor, to its own handler (add_current_lab_action or
// add_previous_lab_action), since that handler names the slot table the record goes into.
class LabEditor : public QDialog {
    Q_OBJECT
public:
    void close_add_lab();
    void clear_add_lab();
    void dialog_critical(const QString& message);

    // How much each field of the form matters.
    ImportanceTable field_importance() const;

protected:
    LabEditor();

    // Title, importance styles, status entries, date fields showing the unset date, padded
    // buttons, and the connections of "Clear this form" and "Close without change".
    void set_up_form(const QString& title, const LabEditorFields& fields);
    void show_record(const CurrentLabRecord& record);
    void show_record(const PreviousLabRecord& record);
    void run_modal();

    // Stores the form into the slot and closes, once the checks and the status question let it.
    void save_into(CurrentLabTable& table, int number);
    void save_into(PreviousLabTable& table, int number);

    virtual void clear_slot() = 0;

private:
    template <typename Table>
    void save_checked(Table& table, int number);
    // Shows why and takes the user there where a date field holds no whole date; true otherwise.
    bool dates_are_whole();
    // Shows the refusal or asks the question, and takes the user to its field; true when the
    // record may be stored.
    bool let_through(const LabChecks& checks);
    QWidget* widget_of(LabField field) const;

    LabEditorFields fields_{};
};
