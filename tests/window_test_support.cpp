/*
 * Drives the program's windows from test code with keys, clicks, pastes and drops, and reports
 * what they show. A modal dialog holds up the code that opened it, so timers look for the active
 * modal widget and answer it from inside the dialog's own event loop; the answering object
 * therefore has to exist before the click that opens the dialog. The larger helpers chain the
 * small ones: enter_lab works an editor found by work_editor, fills it by typing, and saves under
 * a question script. The lab slots are global state, which WindowSession clears before a window is
 * built and again after it is gone.
 */
#include "window_test_support.h"

#include "labs/current_lab_editor.h"
#include "labs/lab_slots.h"
#include "labs/previous_lab_editor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

constexpr int poll_interval_ms = 10;

// A modal widget that is not visible counts as none, so the pollers never act on a dialog before
// it is shown or after it is hidden.
QWidget* open_modal() {
    QWidget* widget = QApplication::activeModalWidget();
    return widget != nullptr && widget->isVisible() ? widget : nullptr;
}

bool is_question(const QWidget& widget) {
    const auto* box = qobject_cast<const QMessageBox*>(&widget);
    // The file dialog asks its own Yes/No question before replacing a file.
    return box != nullptr && box->button(QMessageBox::Yes) != nullptr &&
           qobject_cast<const QFileDialog*>(box->parentWidget()) == nullptr;
}

// Yes and No need their button to be in the box; is_question has checked for Yes alone. Escape and
// close() go through the box's own handling, which picks the result itself.
void give_answer(QMessageBox& box, Answer answer) {
    switch (answer) {
        case Answer::yes: box.button(QMessageBox::Yes)->click(); break;
        case Answer::no: box.button(QMessageBox::No)->click(); break;
        case Answer::escape: QTest::keyClick(&box, Qt::Key_Escape); break;
        case Answer::close_button: box.close(); break;
    }
}

// The handler that was in place before drop_size_hint_warning. Null means that
// quiet_offscreen_warnings has not run yet.
QtMessageHandler test_log_handler = nullptr;

void drop_size_hint_warning(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    test_log_handler(type, context, message);
}

// reject() ends a dialog with the result of a cancel, which lets a blocked exec() return. The
// close() after it serves modal widgets that are not a QDialog.
void close_modal(QWidget& widget) {
    if (auto* dialog = qobject_cast<QDialog*>(&widget))
        dialog->reject();
    widget.close();
}

// The result tells whether the replace question came up, not whether the dialog accepted: a new
// file name gives false, an existing one that prompts gives true.
bool accept_saying_yes_to_replace(QFileDialog& dialog) {
    const ModalAnswer replace(
        [&dialog](QWidget& widget) {
            auto* box = qobject_cast<QMessageBox*>(&widget);
            return box != nullptr && box->parentWidget() == &dialog;
        },
        [](QWidget& widget) {
            qobject_cast<QMessageBox*>(&widget)->button(QMessageBox::Yes)->click();
        });
    // QFileDialog declares accept() protected while QDialog has it public. The call is virtual, so
    // the file dialog's own version still runs, and it waits inside the replace question until the
    // timer above has clicked Yes.
    static_cast<QDialog&>(dialog).accept();
    return replace.answered();
}

}  // namespace

// The slot captures this, and the connection ends with timer_, so an object that is destroyed
// without a match simply stops looking.
ModalAnswer::ModalAnswer(Match match, Action action)
    : match_(std::move(match)), action_(std::move(action)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(poll_interval_ms);
}

// Acts once at most. Modals that do not match are left alone, and polling goes on until one does.
void ModalAnswer::poll() {
    QWidget* modal = open_modal();
    if (modal == nullptr || !match_(*modal))
        return;
    // The timer stops before the action because the action may run an event loop of its own, where
    // another tick would find the same modal and start the action again.
    timer_.stop();
    answered_ = true;
    action_(*modal);
}

// Answers are given in the order the questions appear, and asked() can be compared with the
// expected texts afterwards.
QuestionScript::QuestionScript(std::vector<Answer> answers) : answers_(std::move(answers)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(poll_interval_ms);
}

QStringList QuestionScript::asked() const {
    QStringList texts;
    for (const AskedQuestion& question : questions_)
        texts << question.text;
    return texts;
}

void QuestionScript::poll() {
    QWidget* modal = open_modal();
    // A box can still be the active modal on the next tick, for instance when Escape did not close
    // it. Comparing with last_ keeps it from being recorded twice and using up the answer meant
    // for the next question.
    if (modal == nullptr || !is_question(*modal) || modal == last_)
        return;
    auto* box = qobject_cast<QMessageBox*>(modal);
    last_ = box;
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
    if (box->defaultButton() != nullptr)
        default_button = box->standardButton(box->defaultButton());
    // Recorded before answering, since the box may be gone once its button has been clicked.
    questions_.push_back({box->text(), box->windowTitle(), box->standardButtons(), default_button,
                          box->textFormat(), box->parentWidget()});
    // Questions beyond the script get No: with the single answer yes, the first question has index
    // 0 and gets Yes, the second has index 1 and gets No.
    const std::size_t index = questions_.size() - 1;
    give_answer(*box, index < answers_.size() ? answers_[index] : Answer::no);
}

// Looks every 100 ms, so a modal is closed up to about a tick later than patience_ms, counted from
// when it was first seen.
ModalWatchdog::ModalWatchdog(int patience_ms) : patience_ms_(patience_ms) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(100);
}

void ModalWatchdog::poll() {
    QWidget* modal = open_modal();
    // Each change of the active modal, also to none, restarts the clock, so a row of dialogs that
    // are answered in turn never adds up to a failure.
    if (modal != watched_) {
        watched_ = modal;
        open_since_.start();
        return;
    }
    if (modal == nullptr || open_since_.elapsed() < patience_ms_)
        return;
    // The text is put together while the modal still exists; closing it may destroy it.
    const QByteArray what =
        QStringLiteral("nothing answered the modal %1 \"%2\"")
            .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle())
            .toUtf8();
    QTest::qFail(what.constData(), __FILE__, __LINE__);
    // Forgotten before closing: if the modal survives close_modal, the next tick takes it for a
    // new one and gives it the full patience again. Closing it lets the blocked test go on to its
    // end after the failure is recorded.
    watched_ = nullptr;
    close_modal(*modal);
}

// Filters the events of the whole application, because the box does not exist yet when the probe
// is set up.
BoxShownProbe::BoxShownProbe(QString text, std::function<void()> probe)
    : text_(std::move(text)), probe_(std::move(probe)) {
    qApp->installEventFilter(this);
}

BoxShownProbe::~BoxShownProbe() {
    qApp->removeEventFilter(this);
}

// The filter runs before the box handles its Show event, so the probe sees the state at the moment
// of showing. The text has to match exactly, and a box shown twice is counted twice. Returning
// false lets the event go on to the box.
bool BoxShownProbe::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        const auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && box->text() == text_) {
            ++shown_;
            probe_();
        }
    }
    return false;
}

// Goes through the top-level widgets rather than the active modal one, so boxes that are not modal
// and boxes beneath another are found too.
QList<QMessageBox*> open_boxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->isVisible())
            boxes << box;
    }
    return boxes;
}

void close_open_boxes() {
    for (QMessageBox* box : open_boxes()) {
        box->close();
        // A message box without an escape button ignores close(). It is then hidden outright and
        // deleted from the event loop, not here, where its own code may still be running.
        if (box->isVisible()) {
            box->hide();
            box->deleteLater();
        }
    }
}

namespace {

// The style sheet as one exact string, spaces included: for the selector QLineEdit it starts with
// "QLineEdit{border-width: 2px; ". The three functions that use it differ in their colours alone.
QString expected_style(const char* selector, const char* border, const char* background) {
    return QStringLiteral(
               "%1{border-width: 2px; border-style: solid; border-color: %2; "
               "background-color: %3; padding: 5px}")
        .arg(QLatin1String(selector), QLatin1String(border), QLatin1String(background));
}

}  // namespace

QString mandatory(const char* selector) {
    return expected_style(selector, "rgb(251,157,111)", "rgb(255,250,245)");
}
QString recommended(const char* selector) {
    return expected_style(selector, "rgb(240,200,41)", "rgb(253,253,241)");
}
QString optional(const char* selector) {
    return expected_style(selector, "rgb(86,231,200)", "rgb(249,255,254)");
}

void quiet_offscreen_warnings() {
    // Without this check a second call would store drop_size_hint_warning as its own predecessor,
    // and the next message passed on would recurse without end.
    if (test_log_handler == nullptr)
        test_log_handler = qInstallMessageHandler(drop_size_hint_warning);
}

void reset_lab_slots() {
    labs_current_data_array.clear_all();
    labs_previous_data_array.clear_all();
}

// The folder is static so that it lasts until the process ends. Call this before anything looks up
// the configuration folder, or the user's real settings may already be in use.
void isolate_settings() {
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
}

// Searches all descendants. A missing name ends the process, so callers can use the result without
// a null check.
QWidget* widget_named(const QWidget& window, const QString& name) {
    auto* widget = window.findChild<QWidget*>(name);
    if (widget == nullptr)
        qFatal("no widget named %s", qPrintable(name));
    return widget;
}

void type_text(QWidget* field, const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n')) {
            QTest::keyClick(field, Qt::Key_Return);
            continue;
        }
        // A code point outside the basic plane travels as one event holding both halves.
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // For "a" followed by an emoji the size is 3: at i = 1 the length is 2, i moves to 2, and
        // the loop's own step ends it at 3. A high surrogate at the very end is sent alone.
        const QString character = text.mid(i, length);
        i += length - 1;
        // Text fields insert the event's text, so the key code can stay unknown and letters
        // missing from the keyboard layout can be typed as well.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(field, &release);
    }
}

namespace {

void paste_clipboard(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->paste();
    else if (auto* edit = qobject_cast<QTextEdit*>(field))
        edit->paste();
}

}  // namespace

void paste_text(QWidget* field, const QString& text) {
    QApplication::clipboard()->setText(text);
    paste_clipboard(field);
}

void paste_rich_text(QWidget* field, const QString& html, const QString& plain) {
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(plain);
    // The clipboard takes ownership of the data, which is why it is allocated with new and not
    // deleted here.
    QApplication::clipboard()->setMimeData(data);
    paste_clipboard(field);
}

// Sends the events in the order of a real drag: enter, move, drop. sendEvent returns after
// delivery, so the data can live on the stack.
void drop_text(QWidget* field, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint middle = field->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDragMoveEvent move(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &move);
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
}

// Fields are emptied first, so a value replaces what was there. Combo boxes are set by item text,
// which has to match exactly, case included; an unknown item or another kind of widget ends the
// process.
void type_form(const QWidget& window, const std::vector<std::pair<QString, QString>>& values) {
    for (const auto& [name, value] : values) {
        QWidget* field = widget_named(window, name);
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            line->clear();
            type_text(line, value);
        } else if (auto* edit = qobject_cast<QTextEdit*>(field)) {
            edit->clear();
            type_text(edit, value);
        } else if (auto* box = qobject_cast<QComboBox*>(field)) {
            const int index = box->findText(value);
            if (index < 0)
                qFatal("%s offers no item %s", qPrintable(name), qPrintable(value));
            box->setCurrentIndex(index);
        } else {
            qFatal("%s takes no typing", qPrintable(name));
        }
    }
}

// Does not return while a modal dialog opened by the button runs its event loop, so whatever
// answers that dialog must be set up first.
void click(const QWidget& window, const QString& button) {
    child<QAbstractButton>(window, button)->click();
}

// Tells the two editors apart by whether c_lab_acronym exists. The end date is looked up for the
// p_ editor alone, and fill_editor skips the field when it is null.
EditorWidgets EditorWidgets::of(const QDialog& editor) {
    const bool current = editor.findChild<QWidget*>(QStringLiteral("c_lab_acronym")) != nullptr;
    const QString prefix = current ? QStringLiteral("c_") : QStringLiteral("p_");
    EditorWidgets widgets;
    widgets.acronym = child<QLineEdit>(editor, prefix + QStringLiteral("lab_acronym"));
    widgets.status = child<QComboBox>(editor, prefix + QStringLiteral("status"));
    widgets.begin_date = child<QDateEdit>(editor, prefix + QStringLiteral("begin_date"));
    if (!current)
        widgets.end_date = child<QDateEdit>(editor, QStringLiteral("p_end_date"));
    widgets.comment = child<QTextEdit>(editor, prefix + QStringLiteral("lab_comment"));
    widgets.save = child<QPushButton>(editor, QStringLiteral("buttonBox"));
    widgets.clear = child<QPushButton>(editor, QStringLiteral("clear_btn"));
    widgets.cancel = child<QPushButton>(editor, QStringLiteral("cancel_btn"));
    return widgets;
}

// Wayland does not let a program make its own window active, so waiting for activation there would
// fail.
bool no_window_is_activated() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Stops as soon as the focus has moved, so a plain field takes one Tab. A date field with year,
// month and day takes three from its first section, which leaves one to spare.
void tab_out_of(QWidget* field) {
    // Tab in a date field moves on a section at a time.
    for (int tab = 0; tab < 4 && QApplication::focusWidget() == field; ++tab)
        QTest::keyClick(field, Qt::Key_Tab);
}

// Reaches the field by a real Tab instead of setFocus(), because a date field entered that way
// starts at its first section, where type_date needs to begin.
void tab_into(QWidget* field) {
    // Keys reach only the active window, which a modal editor just opened may not be yet.
    QWidget* window = field->window();
    if (!window->isActiveWindow() && !no_window_is_activated()) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            qFatal("%s did not become the active window", qPrintable(window->objectName()));
    }
    // Without an active window no focus moves; the keys then go to the field itself.
    if (no_window_is_activated())
        return;
    // Walks back to the nearest visible widget at which Tab would stop, so that one step forward
    // from it should land on the field.
    QWidget* before = field->previousInFocusChain();
    // A spin box's line edit stands in the chain too, but hands its focus to the spin box.
    while (!(before->focusPolicy() & Qt::TabFocus) || !before->isVisible() ||
           before->focusProxy() != nullptr)
        before = before->previousInFocusChain();
    before->setFocus();
    // The widget before may itself be a date field with several sections, so a single Tab might
    // not leave it.
    tab_out_of(before);
    if (QApplication::focusWidget() != field)
        qFatal("Tab from %s did not reach %s", qPrintable(before->objectName()),
               qPrintable(field->objectName()));
}

// The C locale keeps the digits plain whatever the system's language: 1 September 2015 is typed as
// 2015-09-01. The field has to show its sections in that same order.
void type_date(QDateEdit* field, const QDate& date) {
    tab_into(field);
    QTest::keyClicks(field, QLocale::c().toString(date, QStringLiteral("yyyy-MM-dd")));
}

// DateEntry::typed sends the dates through the keyboard and focus handling; otherwise setDate()
// puts them in directly. The status is chosen by position, not by text.
void fill_editor(const EditorWidgets& widgets, const LabInput& lab, DateEntry dates) {
    widgets.acronym->clear();
    type_text(widgets.acronym, lab.acronym);
    widgets.status->setCurrentIndex(lab.status_index);
    const auto enter = [dates](QDateEdit* field, const QDate& date) {
        if (dates == DateEntry::typed)
            type_date(field, date);
        else
            field->setDate(date);
    };
    enter(widgets.begin_date, lab.begin_date);
    if (widgets.end_date != nullptr)
        enter(widgets.end_date, lab.end_date);
    widgets.comment->clear();
    type_text(widgets.comment, lab.comments);
}

// Returns whether an editor opened, not whether the work in it succeeded. The work runs from the
// timer while click() below is still waiting.
bool work_editor(const QWidget& window, const QString& button,
                 const std::function<void(QDialog&)>& work) {
    const ModalAnswer editor(
        [](QWidget& widget) {
            return qobject_cast<XMLTemplateCurrentLab*>(&widget) != nullptr ||
                   qobject_cast<XMLTemplatePreviousLab*>(&widget) != nullptr;
        },
        [&work](QWidget& widget) {
            auto& dialog = *qobject_cast<QDialog*>(&widget);
            work(dialog);
            // An editor that is still open, for instance after a refused save, would keep click()
            // from returning. Boxes over it are closed first, then the editor is cancelled.
            if (dialog.isVisible()) {
                close_open_boxes();
                dialog.reject();
            }
        });
    click(window, button);
    return editor.answered();
}

bool enter_lab(const QWidget& window, const QString& button, const LabInput& lab, DateEntry dates) {
    bool saved = false;
    const bool opened = work_editor(window, button, [&](QDialog& editor) {
        const EditorWidgets widgets = EditorWidgets::of(editor);
        fill_editor(widgets, lab, dates);
        // Has to exist before the save click, which may open a question. The first one gets Yes
        // and further ones No.
        const QuestionScript questions({Answer::yes});
        widgets.save->click();
        // An editor that has closed itself counts as saved; one still visible is cancelled by
        // work_editor and gives false.
        saved = !editor.isVisible();
    });
    return opened && saved;
}

// The name belongs to the line edit inside Qt's own file dialog, so this works with that dialog
// and not with a native one.
QString proposed_name(const QFileDialog& dialog) {
    return child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->text();
}

bool save_as(QFileDialog& dialog, const QString& path) {
    child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(path);
    return accept_saying_yes_to_replace(dialog);
}

bool save_in(QFileDialog& dialog, const QString& folder) {
    dialog.setDirectory(folder);
    return accept_saying_yes_to_replace(dialog);
}

// The slots are emptied before the window is built, so no lab from an earlier test shows in it,
// and the watchdog already runs when the window is first shown.
bool WindowSession::open() {
    reset_lab_slots();
    watchdog = std::make_unique<ModalWatchdog>();
    window = std::make_unique<XMLTemplateExperimentalist>();
    show_main_window(*window);
    return QTest::qWaitForWindowExposed(window.get());
}

// Boxes go before the window that may be their parent, and the watchdog stays until the window is
// gone. The slots are emptied last, when no window uses them any more.
void WindowSession::close() {
    close_open_boxes();
    window.reset();
    watchdog.reset();
    reset_lab_slots();
}

namespace {

QString size_text(const QSize& size) {
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

QString cut_report(const QWidget& widget, const QSize& needed) {
    return QStringLiteral("%1 (%2) is %3, needs %4")
        .arg(widget.objectName(), QString::fromLatin1(widget.metaObject()->className()),
             size_text(widget.size()), size_text(needed));
}

void check_tab_bar(const QTabBar& bar, QStringList& cut) {
    // The bar's size hint is its tabs' own sizes side by side.
    if (bar.width() < bar.sizeHint().width() || bar.height() < bar.sizeHint().height())
        cut << cut_report(bar, bar.sizeHint());
    for (int i = 0; i < bar.count(); ++i) {
        if (!bar.rect().contains(bar.tabRect(i)))
            cut << QStringLiteral("tab \"%1\" is not whole").arg(bar.tabText(i));
    }
    // A tab bar shows its arrow buttons when the tabs do not fit. Each visible arrow adds an
    // entry, so one bar can be reported twice.
    for (const QToolButton* arrow : bar.findChildren<QToolButton*>()) {
        if (arrow->isVisible())
            cut << QStringLiteral("the tab bar shows its scroll arrows");
    }
}

}  // namespace

// Compares each visible widget with its size hint, by kind. A label that needs 142 x 22 but is 100
// x 22 is reported, while a line edit with the same numbers passes. Tool buttons and kinds not
// named here, such as text edits, are not checked.
QStringList cut_widgets(const QWidget& window) {
    QStringList cut;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        const QSize needed = widget->sizeHint();
        const QSize size = widget->size();
        if (const auto* bar = qobject_cast<const QTabBar*>(widget)) {
            check_tab_bar(*bar, cut);
        } else if (qobject_cast<const QLabel*>(widget) ||
                   (qobject_cast<const QAbstractButton*>(widget) &&
                    !qobject_cast<const QToolButton*>(widget)) ||
                   qobject_cast<const QComboBox*>(widget)) {
            if (size.width() < needed.width() || size.height() < needed.height())
                cut << cut_report(*widget, needed);
        } else if (qobject_cast<const QLineEdit*>(widget) ||
                   qobject_cast<const QAbstractSpinBox*>(widget)) {
            // A field's width is the layout's to choose; its height has to hold the text.
            if (size.height() < needed.height())
                cut << cut_report(*widget, needed);
        }
    }
    return cut;
}

// Pages behind the current tab are hidden and would be skipped by cut_widgets, so each is brought
// to the front in turn. The tab shown at the start is restored.
QStringList cut_widgets_on_every_tab(QWidget& window) {
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    const int shown = tabs->currentIndex();
    QStringList cut;
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Lets the layout of the new page settle, so that the sizes measured are the final ones.
        QApplication::processEvents();
        for (const QString& report : cut_widgets(window))
            cut << tabs->tabText(i) + QStringLiteral(": ") + report;
    }
    tabs->setCurrentIndex(shown);
    return cut;
}

// The comment has two lines, and type_text sends the break as a Return key, so comments_contact
// has to be a field that takes several lines.
void type_sample_scientist(const QWidget& window) {
    type_form(window, {{"first_name", QString::fromUtf8("Élodie")},
                       {"family_name", QStringLiteral("Durand")},
                       {"email", QStringLiteral("elodie.durand@example.org")},
                       {"phone", QStringLiteral("+33 1 23 45 67 89")},
                       {"comments_contact",
                        QStringLiteral("Seismology and volcano monitoring.\nField work on "
                                       "active volcanoes.")}});
}

// The 1 is the position in the status list. The end date goes unused in an editor without an end
// date field.
const LabInput sample_laboratory = {QStringLiteral("IPGP"), 1, QDate(2015, 9, 1),
                                    QDate(2019, 8, 31),
                                    QStringLiteral("Team of seismic sources, building 4.")};

// The focus chain is a ring, so the walk ends on coming back to the window, which is itself left
// out. Hidden widgets are included, and those without a name give an empty string.
QStringList focus_chain_names(QWidget& window) {
    QStringList names;
    for (QWidget* widget = window.nextInFocusChain(); widget != &window;
         widget = widget->nextInFocusChain()) {
        if (widget->focusPolicy() & Qt::TabFocus)
            names << widget->objectName();
    }
    return names;
}

// Returns the bytes written, or nothing if no file dialog opened or the file cannot be read.
// Checking answered() keeps an older file at the same path from passing as fresh output. An
// existing file is replaced, since save_as says Yes to that question.
QByteArray generate_into(const QWidget& window, const QString& path) {
    const ModalAnswer dialog =
        when_open<QFileDialog>([&](QFileDialog& file_dialog) { save_as(file_dialog, path); });
    click(window, "buttonBox");
    QFile file(path);
    if (!dialog.answered() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
