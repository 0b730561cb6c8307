#pragma once

#include <QString>

#include <optional>

// Removes the 29 Unicode white-space characters at both ends.
QString trim_white_space(const QString& text);
QString special_characters_replace(const QString& text);
// True exactly when special_characters_replace would change the text.
bool needs_cdata(const QString& text);
QString experimentalist_uid(const QString& first_name, const QString& family_name);
QString experimentalist_acronym(const QString& first_name, const QString& family_name);
QString laboratory_uid(const QString& acronym);
inline const QString verification_comment_text = QStringLiteral(" %%% TO VERIFY ");
// First code point that XML 1.0 cannot carry: C0 controls other than tab, line feed and
// carriage return, U+FFFE, U+FFFF, and unpaired surrogates (reported as the surrogate's own value).
std::optional<char32_t> first_unwritable_character(const QString& text);
