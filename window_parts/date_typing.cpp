#include "window_parts/date_typing.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>

DateTyping::DateTyping(QDateEdit& field) : QObject(&field), field_(field) {
    field.installEventFilter(this);
    // Clicks land on the line edit inside the field.
    if (auto* line = field.findChild<QLineEdit*>())
        line->installEventFilter(this);
}

DateTyping::KeyKind DateTyping::kind_of(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete)
        return KeyKind::erasing;
    const QString text = key.text();
    if (text.size() != 1 || (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return KeyKind::other;
    if (text.at(0).isDigit())
        return KeyKind::digit;
    if (text.at(0).isPrint() && !text.at(0).isLetter() && !text.at(0).isSpace())
        return KeyKind::separator;
    return KeyKind::other;
}

bool DateTyping::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel: typed_section_ = -1; break;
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
    switch (kind_of(key)) {
        case KeyKind::separator:
            if (typed_section_ == section && may_move_on()) {
                typed_section_ = -1;
                return false;
            }
            // A section that filled itself has already moved on; a year of fewer digits is
            // no date of the range, and moving on would show another date in its place.
            if (typed_section_ == section)
                QApplication::beep();
            return true;
        case KeyKind::digit:
            if (typed_section_ != section)
                field_.setSelectedSection(field_.currentSection());
            // The field's own handling first, to see whether the digit filled the section.
            static_cast<QObject&>(field_).event(&key);
            typed_section_ = field_.currentSectionIndex() == section ? section : -1;
            return true;
        case KeyKind::erasing: typed_section_ = section; return false;
        case KeyKind::other: typed_section_ = -1; return false;
    }
    return false;
}

// The field calls a section of fewer digits than it shows intermediate, even where it is a
// whole value ("1" for January), so the sections are read as the date they make.
bool DateTyping::may_move_on() const {
    const auto value = [this](QDateTimeEdit::Section section) {
        return field_.sectionText(section).toInt();
    };
    const QDate date(value(QDateTimeEdit::YearSection), value(QDateTimeEdit::MonthSection),
                     value(QDateTimeEdit::DaySection));
    return date.isValid() && date >= field_.minimumDate() && date <= field_.maximumDate();
}

void type_dates_as_shown(QDateEdit& field) {
    new DateTyping(field);
}
