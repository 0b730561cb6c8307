#include "document/text_rules.h"
#include "document/written_texts.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string_view>

using namespace std::string_view_literals;

// Shows every UTF-16 unit outside printable ASCII as an escape, so that invisible spaces, combining
// accents and lone surrogates can be told apart in a failure message.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"';
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            *out << static_cast<char>(c.unicode());
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c.unicode()));
            *out << escape;
        }
    }
    *out << '"';
}

namespace {

// Copies the UTF-16 units as they are: QString::fromUtf16 would drop a leading U+FEFF.
QString q(const std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<int>(text.size()));
}

struct NameCase {
    std::u16string_view first_name;
    std::u16string_view family_name;
    std::u16string_view uid;
    std::u16string_view acronym;
};

const NameCase name_cases[] = {
    {u"jean-luc", u"de la Tour", u"EXPER_Jean-luc_De-la-tour", u"JLDLT"},
    {u"Élodie", u"MÜLLER-SCHMIDT", u"EXPER_Elodie_Muller-schmidt", u"EMS"},
    {u"  Þóra ", u"Guðmundsdóttir", u"EXPER_Thora_Gudmundsdottir", u"thG"},
    {u"Marie Anne", u"O'Neill", u"EXPER_Marie-anne_O'neill", u"MAO"},
    {u"Ægir", u"Þórsson", u"EXPER_Aegir_Thorsson", u"Aeth"},
    {u"Jean Luc", u"McDonald", u"EXPER_Jean-luc_Mcdonald", u"JLM"},
    {u"Jean-Luc", u"McDonald", u"EXPER_Jean-luc_Mcdonald", u"JLM"},
    // Transliterated before capitalising, but upper-cased before transliterating.
    {u"ßara", u"ÆSA", u"EXPER_Ssara_Aesa", u"SSAe"},
    {u"ÿvonne", u"Roux", u"EXPER_Yvonne_Roux", u"\u0178R"},
    {u"Łukasz", u"Wójcik", u"EXPER_Łukasz_Wojcik", u"ŁW"},
    {u"E\u0301lodie", u"Dupont", u"EXPER_E\u0301lodie_Dupont", u"ED"},
    // The character after a separator counts whatever it is; a final separator gives nothing.
    {u"Anne  Marie", u"Weber", u"EXPER_Anne--marie_Weber", u"A MW"},
    {u"-Ann", u"Ann-", u"EXPER_-ann_Ann-", u"-AA"},
    // Other white space inside a name is kept as it is and separates nothing.
    {u"Anne\tMarie", u"de\u00A0Vries", u"EXPER_Anne\tmarie_De\u00A0vries", u"AD"},
    {u"\tAnne\u00A0", u"\u00A0Vries\t", u"EXPER_Anne_Vries", u"AV"},
    // Final sigma is judged in the whole name; İ lower-cases to two characters.
    {u"ΟΔΥΣΣΕΥΣ", u"ΑΣ", u"EXPER_Οδυσσευς_Ας", u"ΟΑ"},
    {u"İlker", u"Şahin", u"EXPER_İlker_Şahin", u"İŞ"},
    // Deseret letters lie outside the BMP and have case.
    {u"\U00010428\U0001042F", u"a-\U00010428", u"EXPER_\U00010400\U0001042F_A-\U00010428",
     u"\U00010400A\U00010400"},
    {u"\xD800z", u"y\xDC00", u"EXPER_\xD800z_Y\xDC00", u"\xD800Y"},
};

// From the names as the form holds them, as generating derives them: the written texts trim them.
TEST(NameRules, DeriveUidAndAcronym) {
    for (const NameCase& c : name_cases) {
        PersonForm form;
        form.first_name = q(c.first_name);
        form.family_name = q(c.family_name);
        SCOPED_TRACE(testing::PrintToString(form.first_name) + " " +
                     testing::PrintToString(form.family_name));
        const PersonTexts texts = person_texts(form);
        EXPECT_EQ(texts.experimentalist_uid, q(c.uid));
        EXPECT_EQ(texts.experimentalist_acronym, q(c.acronym));
    }
}

struct TransliterationCase {
    std::u16string_view text;
    std::u16string_view transliteration;
};

const TransliterationCase transliteration_cases[] = {
    {u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß", u"AAAAAAAeCEEEEIIIIDNOOOOO×OUUUUYthss"},
    {u"àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ", u"aaaaaaaeceeeeiiiidnooooo÷ouuuuythy"},
    {u"¿ĀŁŸ e\u0301", u"¿ĀŁŸ e\u0301"},
    {u"AT&T", u"AT&T"},
    {u"AT&T é", u"AT&T e"},
    {u"", u""},
    {u"\xD800"
     u"é\U0001F600",
     u"\xD800"
     u"e\U0001F600"},
};

TEST(TextRules, TransliterateAndDecideCdata) {
    for (const TransliterationCase& c : transliteration_cases) {
        const QString text = q(c.text);
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(special_characters_replace(text), q(c.transliteration));
        EXPECT_EQ(needs_cdata(text), c.transliteration != c.text);
    }
}

TEST(TextRules, LaboratoryUidKeepsBlanksAndCase) {
    EXPECT_EQ(laboratory_uid(q(u"Géo Lab")), q(u"LAB_Geo Lab"));
    EXPECT_EQ(laboratory_uid(q(u" CRÉO\t")), q(u"LAB_ CREO\t"));
}

constexpr std::u16string_view white_space =
    u"\t\n\v\f\r\x1C\x1D\x1E\x1F \x85\xA0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006"
    u"\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000";
static_assert(white_space.size() == 29);

TEST(TrimWhiteSpace, RemovesEachWhiteSpaceCharacterAtTheEndsOnly) {
    for (const char16_t space : white_space) {
        const QString s(QChar{space});
        SCOPED_TRACE(testing::PrintToString(s));
        EXPECT_EQ(trim_white_space(s + s + q(u"a") + s + q(u"b") + s), q(u"a") + s + q(u"b"));
        EXPECT_EQ(leading_white_space_length(s + s + q(u"a") + s), 2);
    }
    EXPECT_TRUE(trim_white_space(q(white_space)).isEmpty());
    EXPECT_EQ(leading_white_space_length(q(white_space)), 29);
}

TEST(TrimWhiteSpace, KeepsOtherInvisibleCharacters) {
    for (const char16_t other : u"\x08\x0E\x1B\u180E\u200B\u2060\uFEFF"sv) {
        const QString s(QChar{other});
        SCOPED_TRACE(testing::PrintToString(s));
        EXPECT_EQ(trim_white_space(s + q(u"a") + s), s + q(u"a") + s);
    }
    EXPECT_EQ(trim_white_space(q(u" \xDC00 \U0001F600 \xD800 ")), q(u"\xDC00 \U0001F600 \xD800"));
}

struct UnwritableCase {
    std::u16string_view text;
    std::optional<UnwritableCharacter> first_unwritable;
};

const UnwritableCase unwritable_cases[] = {
    {u"", std::nullopt},
    {u"tab\tline feed\ncarriage return\r", std::nullopt},
    {u"\x7F\x85\x9F\uFFFD", std::nullopt},
    {u"\U0001F600\U0010FFFF", std::nullopt},
    {u"a\0b"sv, {{0x0000, 1}}},
    {u"a\x01\x02", {{0x0001, 1}}},
    {u"\x1F", {{0x001F, 0}}},
    {u"x\uFFFE", {{0xFFFE, 1}}},
    {u"\uFFFF", {{0xFFFF, 0}}},
    {u"a\xD83Dz", {{0xD83D, 1}}},
    {u"a\xD83D", {{0xD83D, 1}}},
    {u"\xDE00z", {{0xDE00, 0}}},
    {u"\xDE00\xD83D", {{0xDE00, 0}}},
    {u"\xD800\x01", {{0xD800, 0}}},
    {u"\U0001F600\x0B", {{0x000B, 2}}},  // a pair before it takes two units
};

TEST(TextRules, FindsFirstCharacterXmlCannotCarry) {
    for (const UnwritableCase& c : unwritable_cases) {
        const QString text = q(c.text);
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(first_unwritable_character(text), c.first_unwritable);
    }
}

}  // namespace
