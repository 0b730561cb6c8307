/*
 * Rewrites a line edit's text while validating it, so the field takes the changed text instead of
 * refusing it. Text without line breaks passes untouched, cursor included; otherwise the text is
 * copied piece by piece, and the cursor is moved to match the new length.
 */
#include "window_parts/one_line_fields.h"

#include <QLineEdit>

#include <algorithm>

namespace {

bool is_line_break(const QChar c) {
    switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case 0x0085:
        case 0x2028:
        case 0x2029: return true;
        default: return false;
    }
}

// The length of the line break at the index, 0 where none starts there; CR LF is one break.
int line_break_length(const QString& text, int index) {
    if (!is_line_break(text.at(index)))
        return 0;
    const bool cr_lf = text.at(index) == QLatin1Char('\r') && index + 1 < text.size() &&
                       text.at(index + 1) == QLatin1Char('\n');
    return cr_lf ? 2 : 1;
}

}  // namespace

OneLineValidator::OneLineValidator(LineBreaks line_breaks, QObject* parent)
    : QValidator(parent),
      replacement_(line_breaks == LineBreaks::become_blanks ? QStringLiteral(" ") : QString()) {}

QValidator::State OneLineValidator::validate(QString& input, int& position) const {
    if (std::none_of(input.cbegin(), input.cend(), is_line_break))
        return Acceptable;
    QString result;
    result.reserve(input.size());
    // Follows the end of the result for as long as pieces start before the old cursor. With
    // blanks, "a", CR, LF, "b" and the cursor at 2 or 3 give "a b" and the cursor at 2.
    int new_position = 0;
    for (int i = 0; i < input.size();) {
        const int start = i;
        if (const int length = line_break_length(input, i)) {
            result += replacement_;
            i += length;
        } else {
            result += input.at(i++);
        }
        // A cursor inside CR LF goes after what the pair became.
        if (start < position)
            new_position = result.size();
    }
    input = result;
    position = new_position;
    return Acceptable;
}

void keep_on_one_line(QLineEdit* field, LineBreaks line_breaks) {
    // The field is the validator's parent because setValidator takes no ownership.
    field->setValidator(new OneLineValidator(line_breaks, field));
}
