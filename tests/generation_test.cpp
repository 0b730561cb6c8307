/*
 * Runs generate_import_document from a form and laboratory tables to the serialised bytes and the
 * proposed file name. One suite compares whole documents with golden files named after their
 * cases. The other tests check the file name, that a second run gives the same bytes, and that
 * texts survive a round trip: leaf_texts parses the output with libxml2 and lists path and text of
 * every leaf for comparison with what was typed. The laboratory tables must be filled before
 * generating, and the order of the slots need not be the order in the document.
 */
#include "document/generation.h"
#include "document/text_rules.h"
#include "document/xml_handles.h"
#include "golden.h"
#include "qt_printers.h"

#include <libxml/parser.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

// Groups the two tables so that a case can fill both through one reference.
struct Slots {
    PreviousLabTable previous;
    CurrentLabTable current;
};

// Sets the names and leaves the other fields at their defaults, so a case shows only what it adds.
PersonForm named(const char* first, const char* family) {
    PersonForm form;
    form.first_name = QString::fromUtf8(first);
    form.family_name = QString::fromUtf8(family);
    return form;
}

// The status number also picks the status text from lab_status_entries, which keeps the two
// consistent. It must be a valid index into that list, because nothing is checked here.
CurrentLabRecord current_lab(const char* acronym, int status, const char* begin,
                             const char* comments = "") {
    return {QString::fromUtf8(acronym), status, lab_status_entries[status], begin,
            QString::fromUtf8(comments)};
}

// Like current_lab, with an end date as well. Dates pass through unchecked, so a case may give an
// end before its begin.
PreviousLabRecord previous_lab(const char* acronym, int status, const char* begin, const char* end,
                               const char* comments = "") {
    return {QString::fromUtf8(acronym), status, lab_status_entries[status], begin, end,
            QString::fromUtf8(comments)};
}

// The name serves twice, as the test's name and as the golden file's name without .xml, so
// renaming a case also changes the file it is compared with. The form is a function, so it is
// built when the test runs.
struct GoldenCase {
    const char* name;
    std::function<PersonForm()> form;
    std::function<void(Slots&)> labs;
};

// Shared by the cases about the person, so that their documents do not differ in the laboratory
// part.
void one_current_lab(Slots& tables) {
    tables.current.store(1, current_lab("IPGP", 1, "2015-09-01"));
}

class WholeDocument : public testing::TestWithParam<GoldenCase> {};

// Compares bytes rather than parsed content, so indentation, escaping and the order of elements
// are fixed along with the texts.
TEST_P(WholeDocument, MatchesGolden) {
    const GoldenCase& c = GetParam();
    Slots tables;
    c.labs(tables);
    const QByteArray bytes =
        generate_import_document(c.form(), tables.current, tables.previous).document.serialise();
    const QString file = QString::fromUtf8(c.name) + QStringLiteral(".xml");
    EXPECT_EQ(bytes, golden_bytes(file, bytes)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, WholeDocument,
    testing::Values(
        GoldenCase{"person_accents",
                   [] {
                       // Blanks around the name and the email, letters beyond ASCII, and a comment
                       // with an empty line and blanks at its end meet in one document.
                       PersonForm form = named("  Þóra ", "Guðmundsdóttir");
                       form.state = "retired";
                       form.email = " thora@example.is ";
                       form.phone = "+354 555 1234";
                       form.orcid = "0000-0001-5109-3700";
                       form.isni = "0000 0001 2103 2683";
                       form.scopus_author_id = "57209999999";
                       form.comments = QString::fromUtf8("Première ligne\n\n  Second line  \n");
                       form.links[0] = {QString::fromUtf8("Page de Þóra"),
                                        QString::fromUtf8("https://example.is/þóra")};
                       // Links 1 and 4 are filled with a gap of two between them, and this URL
                       // starts with a blank.
                       form.links[3] = {"Blog", " https://blog.example.is"};
                       return form;
                   },
                   one_current_lab},
        GoldenCase{"person_markup",
                   [] {
                       // Markup characters appear in running text and in a link, where they must
                       // be escaped. The first name is typed in lower case.
                       PersonForm form = named("zoe", "O'Neill");
                       form.email = "zoe@example.org";
                       form.comments = "Worked for AT&T on <b>R&D</b>";
                       form.scopus_author_id = " 7004212771 ";
                       form.links[2] = {"R&D page", "https://example.org/?a=1&b=<2>"};
                       return form;
                   },
                   one_current_lab},
        GoldenCase{"person_empty_optional",
                   [] {
                       PersonForm form = named("Ana", "Smith");
                       // Blanks alone in three optional fields, to be told apart from a field
                       // never filled, such as the phone here.
                       form.email = "   ";
                       form.orcid = " ";
                       form.isni = "\t";
                       // Three incomplete links, one for each way to be so: no URL, no name, and a
                       // name made of blanks only.
                       form.links[0] = {"Only a name", ""};
                       form.links[1] = {"", "https://only.example/url"};
                       form.links[2] = {"  ", "https://blank.example/name"};
                       return form;
                   },
                   one_current_lab},
        GoldenCase{"person_identifiers_and_links_mix",
                   [] {
                       // A hyphen in the first name and spaces in the family name, both of which
                       // matter for the UID and the acronym derived from them.
                       PersonForm form = named("jean-luc", "de la Tour");
                       form.state = "inactive";
                       form.researcher_id = "A-1234-2008";
                       form.scopus_author_id = "35000000000";
                       form.links[0] = {QString::fromUtf8("Équipe"), "https://one.example"};
                       form.links[3] = {"Four", "https://four.example"};
                       return form;
                   },
                   one_current_lab},
        GoldenCase{"person_link_names_with_blanks",
                   [] {
                       PersonForm form = named("Ana", "Smith");
                       form.links[0] = {"  Home page\t", "https://home.example"};
                       // A link whose name is a single blank stands between two whose names only
                       // have blanks around them.
                       form.links[1] = {" ", "https://not-counted.example"};
                       form.links[2] = {" Project ", "https://project.example"};
                       return form;
                   },
                   one_current_lab},
        GoldenCase{"person_phone_with_blanks",
                   [] {
                       PersonForm form = named("Ana", "Smith");
                       // Ends in a no-break space, so the trailing blank is not an ASCII one.
                       form.phone = "  +33 1 23 45 67 89\u00A0";
                       return form;
                   },
                   one_current_lab},
        GoldenCase{"labs_one_current", [] { return named("Ana", "Smith"); }, one_current_lab},
        GoldenCase{"labs_three_current", [] { return named("Ana", "Smith"); },
                   [](Slots& tables) {
                       // Slot 3 stays empty and the begin dates run 2019, 2012, 2016, so neither
                       // the slot numbers nor their order match the order by date.
                       tables.current.store(1, current_lab("MAIN", 1, "2019-03-01"));
                       tables.current.store(2, current_lab("SECOND", 3, "2012-11-15", "Visiting"));
                       tables.current.store(4, current_lab("THIRD", 2, "2016-01-31"));
                   }},
        GoldenCase{"labs_one_previous_two_current", [] { return named("Ana", "Smith"); },
                   [](Slots& tables) {
                       tables.previous.store(
                           3, previous_lab("OLD", 4, "2001-10-01", "2005-09-30", "Thesis"));
                       tables.current.store(1, current_lab("NEW", 1, "2010-01-01"));
                       tables.current.store(2, current_lab("ALSO", 2, "2009-06-01"));
                   }},
        GoldenCase{"labs_all_ten", [] { return named("Ana", "Smith"); },
                   [](Slots& tables) {
                       // Dates go back one year with each slot: slot 1 runs from 1999 to 2000 and
                       // slot 6 from 1994 to 1995, the reverse of slot order. As n stays below 7,
                       // n % 7 is n itself, which gives statuses 1 to 6.
                       for (int n = 1; n <= 6; ++n) {
                           const QByteArray acronym = "PREV" + QByteArray::number(n);
                           const QByteArray begin = QByteArray::number(2000 - n) + "-01-01";
                           const QByteArray end = QByteArray::number(2001 - n) + "-01-01";
                           tables.previous.store(n, previous_lab(acronym, n % 7, begin, end));
                       }
                       // Begin years come out as 2011, 2012, 2010 and 2011 for slots 1 to 4. Slots
                       // 1 and 4 share a date, so the golden file also fixes how a tie is ordered.
                       for (int n = 1; n <= 4; ++n) {
                           const QByteArray acronym = "CUR" + QByteArray::number(n);
                           const QByteArray begin = QByteArray::number(2010 + n % 3) + "-05-05";
                           tables.current.store(n, current_lab(acronym, n, begin));
                       }
                   }},
        GoldenCase{"labs_current_before_previous", [] { return named("Ana", "Smith"); },
                   [](Slots& tables) {
                       // The previous laboratory begins in 2005, after the current one in 1990, so
                       // ordering by table and ordering by date give different documents.
                       tables.previous.store(1,
                                             previous_lab("LATER", 1, "2005-01-01", "2006-01-01"));
                       tables.current.store(1, current_lab("EARLIER", 1, "1990-01-01"));
                   }},
        GoldenCase{"labs_no_status", [] { return named("Ana", "Smith"); },
                   [](Slots& tables) {
                       // Status 0 is the entry for no status, which reads back as NULL in the
                       // round-trip test below.
                       tables.current.store(1,
                                            current_lab("IPGP", 0, "2015-09-01", "Comment with é"));
                   }},
        GoldenCase{"labs_acronym_with_leading_blank", [] { return named("Ana", "Smith"); },
                   [](Slots& tables) {
                       // Blanks at the ends of acronyms and comments belong to the text, while an
                       // accent in an acronym is lost in the laboratory's uid, as the round-trip
                       // test below shows.
                       tables.current.store(1, current_lab(" CRÉO", 5, "2015-09-01"));
                       tables.previous.store(2, previous_lab("Géo Lab ", 6, "2001-01-01",
                                                             "2002-02-02", "  keep blanks  "));
                   }},
        GoldenCase{"labs_end_before_begin", [] { return named("Ana", "Smith"); },
                   [](Slots& tables) {
                       // An end before its begin is not refused at this stage: the document is
                       // generated with both dates.
                       tables.previous.store(1,
                                             previous_lab("BACK", 2, "2010-06-15", "2008-03-01"));
                       tables.current.store(1, current_lab("NOW", 1, "2012-01-01"));
                   }}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

// The proposed name is the UID plus .xml, with the characters that file names cannot hold replaced
// by underscores.
TEST(Generation, ProposedFileNameIsTheUid) {
    Slots tables;
    one_current_lab(tables);
    const auto generated = [&](const char* first, const char* family) {
        return generate_import_document(named(first, family), tables.current, tables.previous);
    };
    const auto proposed = [&](const char* first, const char* family) {
        return generated(first, family).proposed_file_name;
    };
    EXPECT_EQ(proposed("Ana", "Smith"), "EXPER_Ana_Smith.xml");
    EXPECT_TRUE(proposed("Élodie", "Durand").startsWith("EXPER_Elodie_"));
    // Covers slash, backslash, colon, star, question mark, quote, angle brackets, bar and tab.
    // Each becomes one underscore, so a/b\c gives A_b_c, with its first letter raised as in any
    // UID.
    EXPECT_EQ(proposed("a/b\\c", "d:e*f?g\"h<i>j|k\tl"), "EXPER_A_b_c_D_e_f_g_h_i_j_k_l.xml");
    // Control characters beyond the ASCII range below 0x20 are replaced too, here U+0085 and
    // U+007F.
    EXPECT_EQ(proposed("a\u0085b", "c\u007Fd"), "EXPER_A_b_C_d.xml");
    // The replacement belongs to the file name alone. Inside the document the same name keeps its
    // slash.
    EXPECT_TRUE(generated("a/b", "c").document.serialise().contains(">EXPER_A/b_C<"))
        << "the uid element keeps the UID as derived";
}

// The template is copied for every request, so a second one must not see the first one's texts.
TEST(Generation, SameInputGivesIdenticalBytes) {
    Slots tables;
    // The later slot gets the earlier date, so the order checked at the end cannot come from the
    // slots.
    tables.current.store(2, current_lab("X", 1, "2001-01-31"));
    tables.current.store(1, current_lab("Y", 1, "2001-02-01"));
    const PersonForm form = named("Ana", "Smith");
    const QByteArray first =
        generate_import_document(form, tables.current, tables.previous).document.serialise();
    const QByteArray second =
        generate_import_document(form, tables.current, tables.previous).document.serialise();
    EXPECT_EQ(first, second);
    // X sits in slot 2 but begins on 31 January, one day before Y in slot 1, and so comes first in
    // the document.
    EXPECT_LT(first.indexOf("LAB_X"), first.indexOf("LAB_Y")) << "31 January before 1 February";
}

// Every leaf element's text, in document order, as a conforming parser reads it back.
std::vector<std::pair<std::string, QString>> leaf_texts(const QByteArray& bytes) {
    // The handle owns the parsed tree until the function returns. XML_PARSE_NONET keeps the parser
    // from using the network.
    const XmlDocHandle doc(
        xmlReadMemory(bytes.constData(), bytes.size(), nullptr, nullptr, XML_PARSE_NONET));
    std::vector<std::pair<std::string, QString>> texts;
    // Bytes that do not parse give an empty list, which then fails the caller's comparison instead
    // of crashing here.
    if (!doc)
        return texts;
    // A std::function taken by reference, because the lambda has to call itself by name.
    std::function<void(xmlNode*, const std::string&)> walk = [&](xmlNode* node,
                                                                 const std::string& path) {
        bool has_element = false;
        for (xmlNode* child = node->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE) {
                has_element = true;
                walk(child, path + "/" + reinterpret_cast<const char*>(child->name));
            }
        }
        // An element without child elements is a leaf even when it is empty, and then adds an
        // empty string, as date_end does for a current laboratory.
        if (!has_element) {
            // xmlNodeGetContent returns a new string that the caller has to free, so a handle
            // takes it.
            const XmlStringHandle content(xmlNodeGetContent(node));
            texts.emplace_back(path,
                               QString::fromUtf8(reinterpret_cast<const char*>(content.get())));
        }
    };
    // The root starts with an empty path and its own name is not added, so paths begin with its
    // child, as in /experimentalist/uid. Repeated elements share one path.
    walk(xmlDocGetRootElement(doc.get()), "");
    return texts;
}

// The texts are chosen for what XML handles specially: a raw carriage return would be read back as
// a line feed, ]]> may not stand literally in text, and the four-byte character takes two QChars.
TEST(Generation, EveryTypedTextReadsBackExactly) {
    PersonForm form = named(" Jo\rsé]]>\xF0\x9F\x98\x80 ", "Smith & <Sons> ]]>");
    form.email = "a&b@example.org";
    // Starts with a zero-width space, which does not count as white space for trimming, so it is
    // expected back.
    form.phone = "\u200B+1 <2>";
    form.orcid = "]]>";
    form.isni = " i&i ";
    // Comments are written as typed, so the blanks at both ends and the carriage return have to
    // come back unchanged. The text &amp; is typed literally and must not be decoded twice.
    form.comments = QString::fromUtf8("  é]]>\r\n<tag>&amp;\n\n\t");
    form.links[1] = {"R&D ]]> page", "]]>\r\xF0\x9F\x98\x80 "};
    Slots tables;
    tables.current.store(3, current_lab("A&B <é>", 2, "2001-01-01", "\rñ]]>\r"));
    tables.previous.store(1, previous_lab(" x\ty ", 0, "1999-01-01", "2000-01-01", "]]]]>>"));

    const FilledDocument filled = generate_import_document(form, tables.current, tables.previous);
    // The names are written trimmed, so the expected values are too. The carriage return inside
    // the first name stays.
    const QString first = trim_white_space(form.first_name);
    const QString family = trim_white_space(form.family_name);
    // The laboratory from 1999 comes before the one from 2001. The uid drops accents, turns the
    // family name's spaces into hyphens and lowers Sons to sons, while a laboratory's uid keeps
    // its blanks, so "A&B <é>" gives "LAB_A&B <e>".
    const std::vector<std::pair<std::string, QString>> expected = {
        {"/experimentalist/import_mode", "first import"},
        {"/experimentalist/uid",
         QString::fromUtf8("EXPER_Jo\rse]]>\xF0\x9F\x98\x80_Smith-&-<sons>-]]>")},
        {"/experimentalist/manager_databases/database_uid", "DB_"},
        {"/experimentalist/first_name", first},
        {"/experimentalist/family_name", family},
        {"/experimentalist/acronym", experimentalist_acronym(first, family)},
        {"/experimentalist/orcid_identifier", "]]>"},
        {"/experimentalist/alternate_identifiers/alternate_identifier/scheme", "ISNI"},
        {"/experimentalist/alternate_identifiers/alternate_identifier/code", "i&i"},
        {"/experimentalist/state", "active"},
        {"/experimentalist/laboratories/laboratory/uid", "LAB_ x\ty "},
        {"/experimentalist/laboratories/laboratory/status", "NULL"},
        {"/experimentalist/laboratories/laboratory/date_begin", "1999-01-01"},
        {"/experimentalist/laboratories/laboratory/date_end", "2000-01-01"},
        {"/experimentalist/laboratories/laboratory/comments", "]]]]>>"},
        {"/experimentalist/laboratories/laboratory/uid", "LAB_A&B <e>"},
        {"/experimentalist/laboratories/laboratory/status", "engineer"},
        {"/experimentalist/laboratories/laboratory/date_begin", "2001-01-01"},
        {"/experimentalist/laboratories/laboratory/date_end", ""},
        {"/experimentalist/laboratories/laboratory/comments", QString::fromUtf8("\rñ]]>\r")},
        {"/experimentalist/email", "a&b@example.org"},
        {"/experimentalist/phone", "\u200B+1 <2>"},
        {"/experimentalist/links/link/name", "R&D ]]> page"},
        {"/experimentalist/links/link/url", QString::fromUtf8("]]>\r\xF0\x9F\x98\x80 ")},
        {"/experimentalist/comments", form.comments},
    };
    EXPECT_EQ(leaf_texts(filled.document.serialise()), expected);
    // The same UID as in the document, but with the carriage return and each angle bracket turned
    // into an underscore, so <sons> becomes _sons_.
    EXPECT_EQ(filled.proposed_file_name,
              QString::fromUtf8("EXPER_Jo_se]]_\xF0\x9F\x98\x80_Smith-&-_sons_-]]_.xml"));
}

// Texts far beyond what anyone types must still come through whole, special characters included.
TEST(Generation, HugeTextsReadBackExactly) {
    // Builds long names, a very long comment and ten long laboratory comments, filling every slot
    // the two tables are given in these tests.
    PersonForm form;
    form.first_name = QString(1000, QChar(0xE9));
    form.family_name = QString(1000, 'n');
    form.comments = QString::fromUtf8("é]]>\r<&").repeated(125000);  // a million characters
    Slots tables;
    // Seven characters repeated 12,500 times make 87,500 for each laboratory, with something to
    // escape in every repetition.
    const QString long_comment = QString("a&b]]>\r").repeated(12500);
    for (int n = 1; n <= 4; ++n)
        tables.current.store(n,
                             {"CUR", 1, "researcher", QString("2015-09-0%1").arg(n), long_comment});
    for (int n = 1; n <= 6; ++n)
        tables.previous.store(n, {"PREV", 1, "researcher", QString("2001-01-0%1").arg(n),
                                  "2002-01-01", long_comment});

    const auto texts = leaf_texts(
        generate_import_document(form, tables.current, tables.previous).document.serialise());
    // The ten laboratories share one path, so texts are grouped by path. Within a group they stay
    // in document order.
    std::map<std::string, std::vector<QString>> by_path;
    for (const auto& [path, text] : texts)
        by_path[path].push_back(text);
    EXPECT_EQ(by_path["/experimentalist/comments"], std::vector<QString>{form.comments});
    EXPECT_EQ(by_path["/experimentalist/first_name"], std::vector<QString>{form.first_name});
    // Four current and six previous laboratories make ten. They all hold the same comment, so this
    // checks that none is missing or cut short, whatever their order.
    EXPECT_EQ(by_path["/experimentalist/laboratories/laboratory/comments"],
              std::vector<QString>(10, long_comment));
}

}  // namespace
