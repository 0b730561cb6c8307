/*
 * Builds the main form window and turns what the user typed into a saved XML file. The constructor
 * sets up the generated widgets first and then adds input rules, styles, list entries, menu and
 * signal connections, each of which works on those widgets. A click on the button box runs the
 * whole export: the form is read into a plain PersonForm, checked together with the shared lab
 * arrays, turned into a document and written to a path the user picks. When a check stops the
 * export, its FormField is mapped back to a widget so that the user lands on the right tab and
 * field. Numbered links and labs count from 1 outside and from 0 in the arrays of widgets.
 */
#include "app/main_window.h"

#include "about_settings.h"
#include "app/screen_fit.h"
#include "document/file_writer.h"
#include "document/generate_checks.h"
#include "document/generation.h"
#include "labs/current_lab_editor.h"
#include "labs/lab_slots.h"
#include "labs/previous_lab_editor.h"
#include "window_parts/accessible_texts.h"
#include "window_parts/drawing_aids/drawing_aids.h"
#include "window_parts/importance_styles.h"
#include "window_parts/message_boxes.h"
#include "window_parts/one_line_fields.h"
#include "window_parts/typed_text.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextEdit>

namespace {

// One key then removes it: the characters XML cannot carry are invisible in the field.
void select_character(QWidget* field, int position) {
    // Of the widgets a check can point at, only the two text field types have characters to
    // select; for a combo box or a button both casts give null and nothing happens.
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setSelection(position, 1);
    } else if (auto* edit = qobject_cast<QTextEdit*>(field)) {
        // textCursor() returns a copy, so the selection shows only after setTextCursor. The first
        // setPosition drops the anchor and the second moves on without it: position 3 selects what
        // lies between 3 and 4, which is one character.
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }
}

}  // namespace

XMLTemplateExperimentalist::XMLTemplateExperimentalist() : QMainWindow(nullptr) {
    // Has to come first: it creates the widgets that every later step reaches through ui.
    ui.setupUi(this);
    // The version is joined to the title by literal concatenation, so ORVANE_VERSION must expand
    // to a string literal.
    setWindowTitle(QStringLiteral("ORVANE Experimentalist XML template v" ORVANE_VERSION));
    // The fields whose content is an address: a line break in pasted text is dropped there, so
    // that a wrapped address becomes whole again, while in the other fields it becomes a blank
    // that keeps words apart.
    const QList<QLineEdit*> addresses = {ui.email, ui.link_url_1, ui.link_url_2, ui.link_url_3,
                                         ui.link_url_4};
    for (QLineEdit* field : ui.tabWidget->findChildren<QLineEdit*>())
        keep_on_one_line(
            field, addresses.contains(field) ? LineBreaks::are_removed : LineBreaks::become_blanks);
    take_plain_text_only(*ui.comments_contact);
    apply_styles();
    fill_state_list();
    install_drawing_aids(*this);
    create_help_menu();
    connect_buttons();
    set_accessible_texts(*this, field_importance());
}

// Both the styles and the accessible texts are built from this table, so what a field shows and
// what it announces agree. A new field of the form needs its entry here.
ImportanceTable XMLTemplateExperimentalist::field_importance() const {
    ImportanceTable table = {
        {ui.first_name, Importance::mandatory},  {ui.family_name, Importance::mandatory},
        {ui.state, Importance::mandatory},       {ui.email, Importance::recommended},
        {ui.phone, Importance::optional},        {ui.comments_contact, Importance::optional},
        {ui.ORCID, Importance::recommended},     {ui.ISNI, Importance::optional},
        {ui.ResearcherID, Importance::optional}, {ui.ScopusAuthorID, Importance::optional},
    };
    for (int i = 0; i < 4; ++i) {
        table.push_back({link_names()[i], Importance::optional});
        table.push_back({link_urls()[i], Importance::optional});
    }
    return table;
}

// The order is what gives a link its number: index 0 is link 1. link_urls() has to keep the same
// order, since both are read with one index to form a pair.
std::array<QLineEdit*, 4> XMLTemplateExperimentalist::link_names() const {
    return {ui.link_name_1, ui.link_name_2, ui.link_name_3, ui.link_name_4};
}

std::array<QLineEdit*, 4> XMLTemplateExperimentalist::link_urls() const {
    return {ui.link_url_1, ui.link_url_2, ui.link_url_3, ui.link_url_4};
}

// Index 0 is lab 1; connect_buttons and widget_of both rely on this order, so a swapped entry
// would open one lab and point at another.
std::array<QPushButton*, 4> XMLTemplateExperimentalist::current_lab_buttons() const {
    return {ui.c_lab_btn_1, ui.c_lab_btn_2, ui.c_lab_btn_3, ui.c_lab_btn_4};
}

std::array<QPushButton*, 6> XMLTemplateExperimentalist::previous_lab_buttons() const {
    return {ui.p_lab_btn_1, ui.p_lab_btn_2, ui.p_lab_btn_3,
            ui.p_lab_btn_4, ui.p_lab_btn_5, ui.p_lab_btn_6};
}

void XMLTemplateExperimentalist::apply_styles() {
    apply_importance_styles(field_importance());
    for (QPushButton* button : current_lab_buttons())
        pad_button(*button);
    for (QPushButton* button : previous_lab_buttons())
        pad_button(*button);
    pad_button(*ui.buttonBox);
}

void XMLTemplateExperimentalist::fill_state_list() {
    ui.state->addItems({QStringLiteral("active"), QStringLiteral("inactive"),
                        QStringLiteral("retired"), QStringLiteral("deceased")});
    // With "active" preselected, read_form finds a state even if the user never touches the list.
    ui.state->setCurrentIndex(0);
}

void XMLTemplateExperimentalist::create_help_menu() {
    auto* about = new QAction(QStringLiteral("&About"), this);
    about->setStatusTip(QStringLiteral("About The App"));
    connect(about, &QAction::triggered, this, &XMLTemplateExperimentalist::show_about);
    // The action's status tip appears in this bar while the menu entry is highlighted.
    setStatusBar(new QStatusBar(this));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(about);
}

void XMLTemplateExperimentalist::connect_buttons() {
    using Window = XMLTemplateExperimentalist;
    // Paired with the buttons by index: the button at index 2 calls add_current_lab_3, which opens
    // lab 3. The loops below take their length from these arrays, so the button arrays must be at
    // least as long.
    const std::array<void (Window::*)(), 4> current = {
        &Window::add_current_lab_1, &Window::add_current_lab_2, &Window::add_current_lab_3,
        &Window::add_current_lab_4};
    const std::array<void (Window::*)(), 6> previous = {
        &Window::add_previous_lab_1, &Window::add_previous_lab_2, &Window::add_previous_lab_3,
        &Window::add_previous_lab_4, &Window::add_previous_lab_5, &Window::add_previous_lab_6};
    for (std::size_t i = 0; i < current.size(); ++i)
        connect(current_lab_buttons()[i], &QPushButton::clicked, this, current[i]);
    for (std::size_t i = 0; i < previous.size(); ++i)
        connect(previous_lab_buttons()[i], &QPushButton::clicked, this, previous[i]);
    connect(ui.buttonBox, &QPushButton::clicked, this, &Window::fill_XML);
}

void XMLTemplateExperimentalist::open_current_lab(int number) {
    // The editor is a temporary that is destroyed at the end of this statement, so its work with
    // the user has to be over when its constructor returns.
    XMLTemplateCurrentLab{number};
}

void XMLTemplateExperimentalist::open_previous_lab(int number) {
    XMLTemplatePreviousLab{number};
}

void XMLTemplateExperimentalist::show_about() {
    using namespace about_settings;
    // Each arg() binds to its own literal before the pieces are added, so a percent sign followed
    // by a digit in one inserted text can't be taken for a placeholder of another piece.
    const QString text =
        QStringLiteral("<b>Tovrin</b> v" ORVANE_VERSION) +
        QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(licence)) +
        QStringLiteral("<p><a href=\"%1\">%2</a> (program code and more information)</p>")
            .arg(QString::fromUtf8(repository_url), QString::fromUtf8(repository_text)) +
        QStringLiteral("<p>Created by %1 (%2)</p>")
            .arg(QString::fromUtf8(author_name), QString::fromUtf8(author_contact)) +
        QStringLiteral("<p>Scientific base by %1, %2 (%3)</p>")
            .arg(QString::fromUtf8(advisor_name), QString::fromUtf8(advisor_institute),
                 QString::fromUtf8(advisor_contact)) +
        QStringLiteral("<p>For any questions and bug reports, please, mail at %1</p>")
            .arg(QString::fromUtf8(bug_address)) +
        QStringLiteral(
            "<p>In case of a bug, please report it and specify your operating system, "
            "provide a detailed description of the problem with screenshots and the "
            "files used and produced, if possible. Your contribution matters to make "
            "it better!</p>");
    // Only the About text is trusted markup, so only here may the box detect rich text.
    show_message_box(this, QMessageBox::Information, QStringLiteral("Info"), text, Qt::AutoText);
}

void XMLTemplateExperimentalist::dialog_ok(const QString& message) {
    show_info_box(this, message);
}

void XMLTemplateExperimentalist::dialog_critical(const QString& message) {
    show_error_box(this, message);
}

// Copies the values as they stand, without checking them; judging them is left to generate_checks.
PersonForm XMLTemplateExperimentalist::read_form() const {
    PersonForm form;
    form.first_name = ui.first_name->text();
    form.family_name = ui.family_name->text();
    form.state = ui.state->currentText();
    form.email = ui.email->text();
    form.phone = ui.phone->text();
    form.comments = typed_plain_text(*ui.comments_contact);
    form.orcid = ui.ORCID->text();
    form.isni = ui.ISNI->text();
    form.researcher_id = ui.ResearcherID->text();
    form.scopus_author_id = ui.ScopusAuthorID->text();
    for (int i = 0; i < 4; ++i)
        form.links[i] = {link_names()[i]->text(), link_urls()[i]->text()};
    return form;
}

// The reverse of read_form: finds the widget a value came from. Lab fields lead to the button that
// opens the lab, as their own inputs are not in this window.
QWidget* XMLTemplateExperimentalist::widget_of(const FormField& field) const {
    switch (field.kind) {
        case FormField::first_name: return ui.first_name;
        case FormField::family_name: return ui.family_name;
        case FormField::state: return ui.state;
        case FormField::email: return ui.email;
        case FormField::phone: return ui.phone;
        case FormField::comments: return ui.comments_contact;
        case FormField::orcid: return ui.ORCID;
        case FormField::isni: return ui.ISNI;
        case FormField::researcher_id: return ui.ResearcherID;
        case FormField::scopus_author_id: return ui.ScopusAuthorID;
        // Numbers start at 1, so link 4 is index 3; at() throws for a number outside the range
        // instead of reading past the array.
        case FormField::link_name: return link_names().at(field.number - 1);
        case FormField::link_url: return link_urls().at(field.number - 1);
        case FormField::current_lab: return current_lab_buttons().at(field.number - 1);
        case FormField::previous_lab: return previous_lab_buttons().at(field.number - 1);
    }
    // show_field uses the result without testing it, so a new kind of FormField needs a case
    // above.
    return nullptr;
}

int XMLTemplateExperimentalist::tab_of(QWidget* widget) const {
    // Climbs from the widget through its parents until one is a page of the tab widget, as indexOf
    // gives -1 for anything else. Searching upwards keeps this working when screen_fit has wrapped
    // the page in a scroll area, which then is the tab's page itself.
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const int index = ui.tabWidget->indexOf(widget);
        if (index >= 0)
            return index;
    }
    // Reached for a widget outside the tabs; the current tab then stays as it is.
    return ui.tabWidget->currentIndex();
}

void XMLTemplateExperimentalist::show_field(const FormField& field,
                                            std::optional<int> character_position) {
    QWidget* widget = widget_of(field);
    // The tab is switched before the focus is set, because a field on a hidden page can't take the
    // keyboard focus at once. On a scrolling page the change of focus also brings the field into
    // view.
    ui.tabWidget->setCurrentIndex(tab_of(widget));
    widget->setFocus();
    if (character_position)
        select_character(widget, *character_position);
}

void XMLTemplateExperimentalist::fill_XML() {
    // Read once and used for both the checks and the document, so the form values written are the
    // ones that were checked.
    const PersonForm form = read_form();
    const GenerateChecks checks =
        generate_checks(form, labs_current_data_array, labs_previous_data_array);
    // A refusal ends the export before any question is asked.
    if (checks.refusal) {
        dialog_critical(checks.refusal->message);
        show_field(checks.refusal->field, checks.refusal->character_position);
        return;
    }
    // The first question answered with no stops the export and leads to its field. Earlier answers
    // are not kept, so the next attempt asks them again.
    for (const CheckQuestion& question : checks.questions) {
        if (!confirm(this, question.question)) {
            show_field(question.field);
            return;
        }
    }

    const FilledDocument filled =
        generate_import_document(form, labs_current_data_array, labs_previous_data_array);
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save File"), filled.proposed_file_name,
                                     QStringLiteral("Text Files (*.xml)"));
    // An empty path means the user cancelled the dialog: nothing is written and no message
    // appears.
    if (path.isEmpty())
        return;
    // write_file returns a message only on failure; an empty result means success.
    if (const auto failure = write_file(path, filled.document.serialise())) {
        dialog_critical(*failure);
        return;
    }
    dialog_ok(QStringLiteral("The XML was saved!"));
}

void show_main_window(XMLTemplateExperimentalist& window) {
    // Set before the window is shown, as changing the flags of a visible widget hides it, and
    // before fit_into_screen creates the native window whose frame it measures.
    window.setWindowFlags(Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    fit_into_screen(window);
    window.show();
    // Takes effect only on Wayland, where the frame is not known until the window is shown;
    // elsewhere the fit above was final.
    fit_once_framed(window);
}
