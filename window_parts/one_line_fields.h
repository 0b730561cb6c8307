#pragma once

#include <QValidator>

class QLineEdit;

// What a line break that enters a one-line field becomes. Most fields turn it into a blank, as
// web browsers' text inputs do; an address wrapped in a mail is still one address, so e-mail and
// web-address fields remove it.
enum class LineBreaks { become_blanks, are_removed };

// A line edit keeps the line breaks of pasted or dropped text and shows them as blanks, so the
// file would hold what the user never saw. This turns each line break (CR LF, LF, CR, U+2028,
// U+2029, U+0085) into a blank or nothing as it enters the field, however it comes in, and
// accepts every other text as it is.
class OneLineValidator : public QValidator {
    Q_OBJECT
public:
    OneLineValidator(LineBreaks line_breaks, QObject* parent);

    State validate(QString& input, int& position) const override;

private:
    QString replacement_;
};

void keep_on_one_line(QLineEdit* field, LineBreaks line_breaks = LineBreaks::become_blanks);
