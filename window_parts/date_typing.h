#pragma once

#include <QObject>

class QDateEdit;
class QKeyEvent;

// A date field moves on to the next section by itself once a section is full, and moves on again
// at the separator typed after it, so "1999-10-05" would land the month's digits in the day. This
// keeps a date typed as the field shows it: a separator moves on only from a section the user has
// typed into, else it is absorbed, and one typed after a section that holds no value of the range
// (a year of two digits) ends it as it stands; the first digit typed into a section replaces all of
// it, wherever a click put the cursor. Keys that neither type nor move (Shift, AltGr, Num Lock and
// the like) leave the section being typed as it is. A section that completes a date only by the
// range's first or last days brings the rest of the date into the range, so that every day of the
// range can be typed as shown. A whole date pasted is the field's date; other pastes and the arrow
// keys work as before. What the user typed stays in view until it is a whole date or replaced:
// leaving the field does not put back the date it held, and Enter reaches the window's default
// button without a date being put in its place.
class DateTyping : public QObject {
    Q_OBJECT
public:
    explicit DateTyping(QDateEdit& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class KeyKind { digit, separator, erasing, paste, enter, neutral, other };
    static KeyKind kind_of(const QKeyEvent& key);

    bool typed(QKeyEvent& key);
    void type_digit(QKeyEvent& key);
    bool complete_within_range(int section, QChar digit);
    bool pasted();
    void move_on_from(int section);
    bool keep_in_view(QEvent& focus_change);

    QDateEdit& field_;
    // The section the user typed the last digit into; -1 once the field moved on, was clicked or
    // stepped, or has just taken the focus.
    int typed_section_ = -1;
    // A separator ended that section where it held no value of the range: it takes no more
    // digits until it is erased into or left.
    bool section_ended_ = false;
};

void type_dates_as_shown(QDateEdit& field);

// True where the field's sections read as a date of its range, as they are shown; where they do
// not, the field holds no date that the user has seen, whatever date() says.
bool shows_whole_date(const QDateEdit& field);
