#pragma once

#include <QString>

#include <optional>

// Removes the 29 Unicode white-space characters at both ends.
QString trim_white_space(const QString& text);
// Where the trimmed text begins in the text.
int leading_white_space_length(const QString& text);
QString special_characters_replace(const QString& text);
// True exactly when special_characters_replace would change the text.
bool needs_cdata(const QString& text);
// Both from the names as written, that is trimmed.
QString experimentalist_uid(const QString& first_name, const QString& family_name);
QString experimentalist_acronym(const QString& first_name, const QString& family_name);
QString laboratory_uid(const QString& acronym);
inline const QString verification_comment_text = QStringLiteral(" %%% TO VERIFY ");
struct UnwritableCharacter {
    char32_t code_point;
    int position;  // in UTF-16 units

    bool operator==(const UnwritableCharacter& other) const {
        return code_point == other.code_point && position == other.position;
    }
};

// First code point that XML 1.0 cannot carry: C0 controls other than tab, line feed and
// carriage return, U+FFFE, U+FFFF, and unpaired surrogates (reported as the surrogate's own value).
std::optional<UnwritableCharacter> first_unwritable_character(const QString& text);
