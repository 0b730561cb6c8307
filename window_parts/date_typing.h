#pragma once

#include <QObject>

class QDateEdit;
class QKeyEvent;

// A date field moves on to the next section by itself once a section is full, and moves on again
// at the separator typed after it, so "1999-10-05" would land the month's digits in the day. This
// keeps a date typed as the field shows it: a separator moves on only from a section the user has
// typed into and that holds a value of the range, else it is absorbed; the first digit typed into
// a section replaces all of it, wherever a click put the cursor. Pasting and the arrow keys work
// as before.
class DateTyping : public QObject {
    Q_OBJECT
public:
    explicit DateTyping(QDateEdit& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class KeyKind { digit, separator, erasing, other };
    static KeyKind kind_of(const QKeyEvent& key);

    bool typed(QKeyEvent& key);
    bool may_move_on() const;

    QDateEdit& field_;
    // The section the user typed the last digit into; -1 once the field moved on, was clicked or
    // stepped, or has just taken the focus.
    int typed_section_ = -1;
};

void type_dates_as_shown(QDateEdit& field);
