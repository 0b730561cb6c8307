#include "window_parts/date_typing.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

bool moves_the_cursor(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return true;
        default: return false;
    }
}

// The date the sections show; null where they make none.
QDate shown_date(const QDateEdit& field) {
    const auto section = [&](QDateTimeEdit::Section which) {
        return field.sectionText(which).toInt();
    };
    return QDate(section(QDateTimeEdit::YearSection), section(QDateTimeEdit::MonthSection),
                 section(QDateTimeEdit::DaySection));
}

bool in_range(const QDateEdit& field, const QDate& date) {
    return date.isValid() && date >= field.minimumDate() && date <= field.maximumDate();
}

int value_of(const QDate& date, QDateTimeEdit::Section section) {
    switch (section) {
        case QDateTimeEdit::YearSection: return date.year();
        case QDateTimeEdit::MonthSection: return date.month();
        default: return date.day();
    }
}

}  // namespace

DateTyping::DateTyping(QDateEdit& field) : QObject(&field), field_(field) {
    field.installEventFilter(this);
    // Clicks land on the line edit inside the field.
    if (auto* line = field.findChild<QLineEdit*>())
        line->installEventFilter(this);
}

DateTyping::KeyKind DateTyping::kind_of(const QKeyEvent& key) {
    if (key.matches(QKeySequence::Paste))
        return KeyKind::paste;
    switch (key.key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete: return KeyKind::erasing;
        case Qt::Key_Return:
        case Qt::Key_Enter: return KeyKind::enter;
        default: break;
    }
    const QString text = key.text();
    // A modifier pressed alone, Num Lock, a function key: nothing typed, nothing moved.
    if (text.isEmpty())
        return moves_the_cursor(key.key()) ? KeyKind::other : KeyKind::neutral;
    if (text.size() != 1 || (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return KeyKind::other;
    if (text.at(0).isDigit())
        return KeyKind::digit;
    if (text.at(0).isPrint() && !text.at(0).isLetter() && !text.at(0).isSpace())
        return KeyKind::separator;
    return KeyKind::other;
}

bool DateTyping::eventFilter(QObject* watched, QEvent* event) {
    // A field being destroyed loses its focus once it is a date field no more.
    if (qobject_cast<QDateEdit*>(&field_) == nullptr)
        return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            typed_section_ = -1;
            section_ended_ = false;
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (watched != &field_)
                break;
            typed_section_ = -1;
            section_ended_ = false;
            return keep_in_view(*event);
        case QEvent::KeyPress:
            if (watched == &field_)
                return typed(static_cast<QKeyEvent&>(*event));
            break;
        default: break;
    }
    return false;
}

// True where the key has been handled here.
bool DateTyping::typed(QKeyEvent& key) {
    const int section = field_.currentSectionIndex();
    const KeyKind kind = kind_of(key);
    if (kind != KeyKind::digit && kind != KeyKind::neutral)
        section_ended_ = false;
    switch (kind) {
        case KeyKind::separator:
            // A section that filled itself has already moved on.
            if (typed_section_ != section)
                return true;
            if (shows_whole_date(field_)) {
                typed_section_ = -1;
                return false;
            }
            // A year of fewer digits is no year of the range. Moving on would put the earlier
            // date back, and letting the digits that follow into the year would make another
            // date of them: the section stays as typed, for the editor to refuse.
            QApplication::beep();
            section_ended_ = true;
            return true;
        case KeyKind::digit:
            if (section_ended_ && typed_section_ == section)
                QApplication::beep();
            else
                type_digit(key);
            return true;
        case KeyKind::paste: return pasted();
        case KeyKind::enter:
            // The field would put its earlier date in place of what it shows; the window's
            // default button is reached without that.
            if (shows_whole_date(field_))
                return false;
            key.ignore();
            return true;
        case KeyKind::erasing: typed_section_ = section; return false;
        case KeyKind::neutral: return false;
        case KeyKind::other: typed_section_ = -1; return false;
    }
    return false;
}

void DateTyping::type_digit(QKeyEvent& key) {
    const int section = field_.currentSectionIndex();
    if (typed_section_ != section)
        field_.setSelectedSection(field_.currentSection());
    const QString before = field_.text();
    // The field's own handling first, to see whether the digit filled the section.
    static_cast<QObject&>(field_).event(&key);
    if (field_.text() == before && complete_within_range(section, key.text().at(0)))
        return;
    typed_section_ = field_.currentSectionIndex() == section ? section : -1;
}

// The field refuses a section whose value, with the other sections as they are, lies outside the
// range, although some date of the range has it: the year 1752 over 1900-01-01. The other sections
// are then brought to the nearest such date, and the typing moves on.
bool DateTyping::complete_within_range(int section, QChar digit) {
    const QDateTimeEdit::Section which = field_.sectionAt(section);
    const QString typed =
        (typed_section_ == section ? field_.sectionText(which) : QString()) + digit;
    if (typed.size() != (which == QDateTimeEdit::YearSection ? 4 : 2))
        return false;
    const int value = typed.toInt();
    const auto part = [&](QDateTimeEdit::Section other) {
        return other == which ? value : field_.sectionText(other).toInt();
    };
    const int year = part(QDateTimeEdit::YearSection);
    const int month = part(QDateTimeEdit::MonthSection);
    if (year < 1 || month < 1 || month > 12 || part(QDateTimeEdit::DaySection) < 1)
        return false;
    const int day = std::min(part(QDateTimeEdit::DaySection), QDate(year, month, 1).daysInMonth());
    const QDate date =
        std::clamp(QDate(year, month, day), field_.minimumDate(), field_.maximumDate());
    if (value_of(date, which) != value)
        return false;
    field_.setDate(date);
    move_on_from(section);
    return true;
}

// The field would keep a day typed earlier where the pasted one is smaller.
bool DateTyping::pasted() {
    const QDate date =
        QDate::fromString(QApplication::clipboard()->text().trimmed(), field_.displayFormat());
    if (!in_range(field_, date))
        return false;
    field_.setDate(date);
    typed_section_ = -1;
    return true;
}

void DateTyping::move_on_from(int section) {
    if (section + 1 < field_.sectionCount())
        field_.setCurrentSectionIndex(section + 1);
    typed_section_ = -1;
}

// The field puts its earlier date back as it loses the focus and as it takes it again, where it
// shows no whole date: a click on a button takes the focus before the button acts, and would
// store that earlier date unseen. What the user typed stays in view; only the line edit inside
// hears of the change, to show or hide its cursor.
bool DateTyping::keep_in_view(QEvent& focus_change) {
    if (shows_whole_date(field_))
        return false;
    if (auto* line = field_.findChild<QLineEdit*>())
        QCoreApplication::sendEvent(line, &focus_change);
    field_.update();
    return true;
}

void type_dates_as_shown(QDateEdit& field) {
    new DateTyping(field);
}

// The field calls a section of fewer digits than it shows intermediate, even where it is a
// whole value ("1" for January), so the sections are read as the date they make.
bool shows_whole_date(const QDateEdit& field) {
    return in_range(field, shown_date(field));
}
