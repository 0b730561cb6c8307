#include "document/text_rules.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <array>

namespace {

// Indexed by code point minus U+00C0; the multiplication and division signs are not keys.
constexpr std::array<const char*, 64> latin1_replacements = {
    "A", "A", "A", "A", "A", "A", "Ae", "C",      // À Á Â Ã Ä Å Æ Ç
    "E", "E", "E", "E", "I", "I", "I",  "I",      // È É Ê Ë Ì Í Î Ï
    "D", "N", "O", "O", "O", "O", "O",  nullptr,  // Ð Ñ Ò Ó Ô Õ Ö ×
    "O", "U", "U", "U", "U", "Y", "th", "ss",     // Ø Ù Ú Û Ü Ý Þ ß
    "a", "a", "a", "a", "a", "a", "ae", "c",      // à á â ã ä å æ ç
    "e", "e", "e", "e", "i", "i", "i",  "i",      // è é ê ë ì í î ï
    "d", "n", "o", "o", "o", "o", "o",  nullptr,  // ð ñ ò ó ô õ ö ÷
    "o", "u", "u", "u", "u", "y", "th", "y",      // ø ù ú û ü ý þ ÿ
};

const char* replacement_for(const QChar c) {
    const char16_t u = c.unicode();
    return u >= 0xC0 && u <= 0xFF ? latin1_replacements[u - 0xC0] : nullptr;
}

bool is_white_space(const QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || (u >= 0x1C && u <= 0x20) || u == 0x85 || u == 0xA0 ||
           u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 ||
           u == 0x202F || u == 0x205F || u == 0x3000;
}

// An unpaired surrogate counts as a character of its own, so no rule ever drops or merges it.
int code_point_length(const QString& text, const int position) {
    return position + 1 < text.size() && text.at(position).isHighSurrogate() &&
                   text.at(position + 1).isLowSurrogate()
               ? 2
               : 1;
}

using IcuCaseMapping = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*,
                                   UErrorCode*);

// The root locale ("") gives the same full mapping on every machine, whatever its language.
QString map_case(const QString& text, const IcuCaseMapping mapping) {
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    QString result(text.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = mapping(reinterpret_cast<UChar*>(result.data()), result.size(), source,
                             text.size(), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {  // full mappings may lengthen a text: ß gives SS
        result.resize(length);
        status = U_ZERO_ERROR;
        length = mapping(reinterpret_cast<UChar*>(result.data()), result.size(), source,
                         text.size(), "", &status);
    }
    if (U_FAILURE(status))
        return text;
    result.resize(length);
    return result;
}

QString upper_case_at(const QString& text, const int position) {
    return map_case(text.mid(position, code_point_length(text, position)), u_strToUpper);
}

// The whole text is lower-cased so that a Greek final sigma is judged among its neighbours. Only
// that rule depends on context in the root locale, and the first character is never a final
// sigma, so its own lower-case form is the prefix to replace.
QString capitalised(const QString& text) {
    const QString first = text.left(code_point_length(text, 0));
    return map_case(first, u_strToUpper) +
           map_case(text, u_strToLower).mid(map_case(first, u_strToLower).size());
}

QString uid_part(const QString& name) {
    return capitalised(special_characters_replace(name))
        .replace(QLatin1Char(' '), QLatin1Char('-'));
}

QString initials(const QString& name) {
    QString result = upper_case_at(name, 0);
    // The separators are single UTF-16 units, so scanning units never splits a surrogate pair.
    for (int i = 0; i + 1 < name.size(); ++i) {
        if (name.at(i) == QLatin1Char(' ') || name.at(i) == QLatin1Char('-'))
            result += upper_case_at(name, i + 1);
    }
    return result;
}

}  // namespace

QString trim_white_space(const QString& text) {
    const int begin = leading_white_space_length(text);
    int end = text.size();
    while (end > begin && is_white_space(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

int leading_white_space_length(const QString& text) {
    int length = 0;
    while (length < text.size() && is_white_space(text.at(length)))
        ++length;
    return length;
}

QString special_characters_replace(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (const char* const replacement = replacement_for(c))
            result += QLatin1String(replacement);
        else
            result += c;
    }
    return result;
}

bool needs_cdata(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](const QChar c) { return replacement_for(c) != nullptr; });
}

QString experimentalist_uid(const QString& first_name, const QString& family_name) {
    return QStringLiteral("EXPER_") + uid_part(first_name) + QLatin1Char('_') +
           uid_part(family_name);
}

QString experimentalist_acronym(const QString& first_name, const QString& family_name) {
    return special_characters_replace(initials(first_name) + initials(family_name));
}

QString laboratory_uid(const QString& acronym) {
    return QStringLiteral("LAB_") + special_characters_replace(acronym);
}

std::optional<UnwritableCharacter> first_unwritable_character(const QString& text) {
    for (int i = 0; i < text.size(); i += code_point_length(text, i)) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        const bool unpaired_surrogate = c.isSurrogate() && code_point_length(text, i) == 1;
        const bool forbidden_control = u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r';
        if (unpaired_surrogate || forbidden_control || u == 0xFFFE || u == 0xFFFF)
            return UnwritableCharacter{u, i};
    }
    return std::nullopt;
}
