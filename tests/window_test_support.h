#pragma once

#include "app/main_window.h"

#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QDateEdit;
class QDialog;
class QFileDialog;
class QLineEdit;
class QPushButton;
class QTextEdit;

// One row of a data table, its cells in column order.
template <typename... Cells>
void add_row(const char* name, const Cells&... cells) {
    (QTest::newRow(name) << ... << cells);
}

// Runs an action on a modal widget that a later call opens. A modal loop only returns once its
// widget has closed, so the answer has to come from a timer armed before that call.
class ModalAnswer {
public:
    using Match = std::function<bool(QWidget&)>;
    using Action = std::function<void(QWidget&)>;

    ModalAnswer(Match match, Action action);
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    bool answered() const { return answered_; }

private:
    void poll();

    Match match_;
    Action action_;
    QTimer timer_;
    bool answered_ = false;
};

// Works the first modal widget of that class once it is open.
template <typename Widget>
ModalAnswer when_open(std::function<void(Widget&)> action) {
    return ModalAnswer([](QWidget& widget) { return qobject_cast<Widget*>(&widget) != nullptr; },
                       [action](QWidget& widget) { action(*qobject_cast<Widget*>(&widget)); });
}

enum class Answer { yes, no, escape, close_button };

// What a Yes/No question looked like when it was asked.
struct AskedQuestion {
    QString text;
    QString title;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
    Qt::TextFormat format = Qt::AutoText;
    QWidget* parent = nullptr;
};

// Answers the program's Yes/No questions in the order given and notes each one; a question
// beyond the script is answered No, so that it shows in asked() instead of hanging the test.
class QuestionScript {
public:
    explicit QuestionScript(std::vector<Answer> answers = {});
    QuestionScript(const QuestionScript&) = delete;
    QuestionScript& operator=(const QuestionScript&) = delete;

    QStringList asked() const;
    const std::vector<AskedQuestion>& questions() const { return questions_; }

private:
    void poll();

    std::vector<Answer> answers_;
    std::vector<AskedQuestion> questions_;
    QPointer<QMessageBox> last_;
    QTimer timer_;
};

// Closes a modal widget that nobody answers within its patience and fails the running test,
// so that a dialog the test did not expect ends the test instead of hanging it.
class ModalWatchdog {
public:
    explicit ModalWatchdog(int patience_ms = 4000);
    ModalWatchdog(const ModalWatchdog&) = delete;
    ModalWatchdog& operator=(const ModalWatchdog&) = delete;

private:
    void poll();

    const int patience_ms_;
    QPointer<QWidget> watched_;
    QElapsedTimer open_since_;
    QTimer timer_;
};

// Calls the probe at the moment a message box with that text is shown, before its caller goes on.
class BoxShownProbe : public QObject {
public:
    BoxShownProbe(QString text, std::function<void()> probe);
    ~BoxShownProbe() override;

    int shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QString text_;
    const std::function<void()> probe_;
    int shown_ = 0;
};

// The information and error boxes on screen: the ones that nobody waits for.
QList<QMessageBox*> open_boxes();
void close_open_boxes();

// The importance styles as the program must write them, for a widget of that class.
QString mandatory(const char* selector);
QString recommended(const char* selector);
QString optional(const char* selector);

// Drops the warning that the offscreen platform gives for every window it shows.
void quiet_offscreen_warnings();

// Both slot tables empty again, as at program start.
void reset_lab_slots();

// A fresh main window on screen over empty slots, with a watchdog for stray modal widgets.
struct WindowSession {
    std::unique_ptr<ModalWatchdog> watchdog;
    std::unique_ptr<XMLTemplateExperimentalist> window;

    bool open();  // true once the window is exposed
    void close();
};

// Keeps the file dialog's remembered folders away from the user's own settings.
void isolate_settings();

QWidget* widget_named(const QWidget& window, const QString& name);

template <typename Widget>
Widget* child(const QWidget& window, const QString& name) {
    auto* widget = qobject_cast<Widget*>(widget_named(window, name));
    if (widget == nullptr)
        qFatal("%s is not of the expected class", qPrintable(name));
    return widget;
}

// Key presses carrying the text, one per character; a line break is the Return key.
void type_text(QWidget* field, const QString& text);
void paste_text(QWidget* field, const QString& text);
// Pastes what a browser or a word processor copies: the rich text, and its plain text beside it.
void paste_rich_text(QWidget* field, const QString& html, const QString& plain);
// Drags the text in from outside and drops it on the middle of the field.
void drop_text(QWidget* field, const QString& text);

// Empties each named field and types its value into it; a combo box selects the item shown.
void type_form(const QWidget& window, const std::vector<std::pair<QString, QString>>& values);

void click(const QWidget& window, const QString& button);

// The widgets of either laboratory editor; end_date is null in the current-laboratory editor.
// What a window on screen cuts off: each visible label, button or list narrower or lower than
// its text needs, each field lower than its text, and a tab bar that cannot show every tab whole
// or shows its scroll arrows. Empty when everything is whole.
QStringList cut_widgets(const QWidget& window);

// cut_widgets of the main window on each of its tabs in turn, each entry prefixed by its tab.
QStringList cut_widgets_on_every_tab(QWidget& window);

struct EditorWidgets {
    QLineEdit* acronym = nullptr;
    QComboBox* status = nullptr;
    QDateEdit* begin_date = nullptr;
    QDateEdit* end_date = nullptr;
    QTextEdit* comment = nullptr;
    QPushButton* save = nullptr;
    QPushButton* clear = nullptr;
    QPushButton* cancel = nullptr;

    static EditorWidgets of(const QDialog& editor);
};

struct LabInput {
    QString acronym;
    int status_index = 0;
    QDate begin_date;
    QDate end_date;  // ignored by the current-laboratory editor
    QString comments;
};

// The object names of the widgets that Tab visits, in order.
QStringList focus_chain_names(QWidget& window);

// The scientist of the README's pictures: the first tab typed in, and a laboratory for an editor.
void type_sample_scientist(const QWidget& window);
extern const LabInput sample_laboratory;

// Where the compositor has no keyboard (weston's headless one), no window is ever activated.
bool no_window_is_activated();

// Moves the focus to the field with Tab from the widget before it, as the user does, and on out
// of it; Tab in a date field first moves through its sections.
void tab_into(QWidget* field);
void tab_out_of(QWidget* field);

// Set is quicker and reaches every date of the range; typed goes key by key through the field's
// own parsing, as the user does after a Tab into it: the year, a hyphen, the month, a hyphen and
// the day.
enum class DateEntry { set, typed };

void type_date(QDateEdit* field, const QDate& date);

void fill_editor(const EditorWidgets& widgets, const LabInput& lab,
                 DateEntry dates = DateEntry::set);

// Opens the editor through the main window's button, runs the work on it and, when the work
// leaves it open, closes it without change; true when the editor opened.
bool work_editor(const QWidget& window, const QString& button,
                 const std::function<void(QDialog&)>& work);

// Enters the laboratory through the real editor and saves it, saying Yes to an empty status.
bool enter_lab(const QWidget& window, const QString& button, const LabInput& lab,
               DateEntry dates = DateEntry::set);

QString proposed_name(const QFileDialog& dialog);

// Types the path into the dialog and accepts it, saying Yes if the dialog asks whether to
// replace an existing file; true when it asked.
bool save_as(QFileDialog& dialog, const QString& path);
// Clicks Generate, saves through the real save dialog to the path and gives back the file's
// bytes; empty when no dialog opened or nothing was written.
QByteArray generate_into(const QWidget& window, const QString& path);

// The same, keeping the proposed name and choosing only the folder.
bool save_in(QFileDialog& dialog, const QString& folder);
