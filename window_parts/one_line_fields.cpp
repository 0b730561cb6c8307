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

}  // namespace

QValidator::State OneLineValidator::validate(QString& input, int& position) const {
    if (std::none_of(input.cbegin(), input.cend(), is_line_break))
        return Acceptable;
    QString result;
    result.reserve(input.size());
    int new_position = position;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (!is_line_break(c)) {
            result += c;
            continue;
        }
        result += QLatin1Char(' ');
        if (c == QLatin1Char('\r') && i + 1 < input.size() &&
            input.at(i + 1) == QLatin1Char('\n')) {
            ++i;
            if (i < position)
                --new_position;
        }
    }
    input = result;
    position = new_position;
    return Acceptable;
}

void keep_on_one_line(QLineEdit* field) {
    field->setValidator(new OneLineValidator(field));
}
