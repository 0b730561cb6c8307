#pragma once

#include "document/person_form.h"
#include "ui_wt.h"
#include "window_parts/field_importance.h"

#include <QMainWindow>
#include <array>
#include <optional>

class QLineEdit;
class QPushButton;

class XMLTemplateExperimentalist : public QMainWindow {
    Q_OBJECT
public:
    XMLTemplateExperimentalist();

    void show_about();
    void dialog_ok(const QString& message);
    void dialog_critical(const QString& message);

    void add_current_lab_1() { open_current_lab(1); }
    void add_current_lab_2() { open_current_lab(2); }
    void add_current_lab_3() { open_current_lab(3); }
    void add_current_lab_4() { open_current_lab(4); }
    void add_previous_lab_1() { open_previous_lab(1); }
    void add_previous_lab_2() { open_previous_lab(2); }
    void add_previous_lab_3() { open_previous_lab(3); }
    void add_previous_lab_4() { open_previous_lab(4); }
    void add_previous_lab_5() { open_previous_lab(5); }
    void add_previous_lab_6() { open_previous_lab(6); }

    void fill_XML();

    // How much each field of the form matters.
    ImportanceTable field_importance() const;

private:
    // The importance styles and the buttons' padding.
    void apply_styles();
    void fill_state_list();
    void create_help_menu();
    void connect_buttons();
    void open_current_lab(int number);
    void open_previous_lab(int number);
    PersonForm read_form() const;
    // Takes the user to the field; a character position there is selected.
    void show_field(const FormField& field, std::optional<int> character_position = {});
    QWidget* widget_of(const FormField& field) const;
    // The index of the tab page that holds the widget.
    int tab_of(QWidget* widget) const;

    std::array<QLineEdit*, 4> link_names() const;
    std::array<QLineEdit*, 4> link_urls() const;
    std::array<QPushButton*, 4> current_lab_buttons() const;
    std::array<QPushButton*, 6> previous_lab_buttons() const;

    Ui_MainWindow ui;
};

// Start-up after construction: a title bar with minimise and close only, inside the screen, then
// on screen.
void show_main_window(XMLTemplateExperimentalist& window);
