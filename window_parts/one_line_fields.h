#pragma once

#include <QValidator>

class QLineEdit;

// A line edit keeps the line breaks of pasted or dropped text and shows them as blanks, so the
// file would hold what the user never saw. This turns each line break (CR LF, LF, CR, U+2028,
// U+2029, U+0085) into one blank as it enters the field, however it comes in, and accepts
// every other text as it is.
class OneLineValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;
};

void keep_on_one_line(QLineEdit* field);
