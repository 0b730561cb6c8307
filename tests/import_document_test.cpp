/*
 * Checks the XML that ImportDocument writes, byte for byte, by building a document, changing it
 * where needed and examining the serialised result. The whole output is compared with a golden
 * file, while each Layout case pins the output of one element, with rules such as escaping and the
 * splitting of CDATA sections. Each test builds its own document, and one test proves that changes
 * to one build do not reach the next.
 */
#include "document/import_document.h"
#include "golden.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

TEST(ImportDocument, TemplateSerialisesToGolden) {
    const QByteArray bytes = ImportDocument::build().serialise();
    EXPECT_EQ(bytes, golden_bytes(QStringLiteral("template.xml"), bytes));
    // build() copies a parsed template; the copy must lose nothing a fresh parse has.
    EXPECT_EQ(ImportDocument::parse_template().serialise(), bytes);
}

TEST(ImportDocument, HeadAndTailOfTheFile) {
    const QByteArray bytes = ImportDocument::build().serialise();
    const QList<QByteArray> lines = bytes.split('\n');
    // The lines are read by index below, so a shorter output must stop the test here.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "<?xml version='1.0' encoding='utf-8'?>");
    EXPECT_EQ(lines[1],
              "<import xmlns=\"http://orvane.example.org/schema/import\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" type=\"experimentalist\" "
              "vusk_version=\"0.9.0\" xsi:schemaLocation=\"http://orvane.example.org/schema/import "
              "http://orvane.example.org/schema/import-0.9.xsd\">");
    EXPECT_EQ(lines[2], "  <experimentalist>");
    EXPECT_TRUE(bytes.endsWith("  </experimentalist>\n</import>\n"));
    // Line ends are bare line feeds on every platform; Windows text mode would put a carriage
    // return before each.
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_FALSE(bytes.contains("General notes"));
}

TEST(ImportDocument, EveryBuildIsIndependent) {
    const QByteArray pristine = ImportDocument::build().serialise();
    ImportDocument changed = ImportDocument::build();
    changed.set_text(ImportDocument::first_child_element(changed.experimentalist(), "phone"),
                     QStringLiteral("123"), TextKind::ordinary);
    // Without this the last check would prove nothing: a set_text that did nothing would also
    // leave the next build equal to `pristine`.
    EXPECT_NE(changed.serialise(), pristine);
    EXPECT_EQ(ImportDocument::build().serialise(), pristine);
}

struct LayoutCase {
    const char* element;
    const char* text;  // UTF-8
    TextKind kind;
    bool verification_comment;
    const char* line;  // the element's whole output, indentation included
};

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, ElementIsWrittenAsExpected) {
    const LayoutCase& c = GetParam();
    ImportDocument document = ImportDocument::build();
    xmlNode* element = ImportDocument::first_child_element(document.experimentalist(), c.element);
    // The text goes in before the comment, which the uid row expects to find behind it, inside the
    // same element.
    document.set_text(element, QString::fromUtf8(c.text), c.kind);
    if (c.verification_comment)
        document.add_verification_comment(element);
    const QByteArray bytes = document.serialise();
    // The line breaks on both sides tie the match to whole lines, so wrong indentation or anything
    // after the closing tag fails.
    EXPECT_TRUE(bytes.contains(QByteArray("\n") + c.line + "\n")) << bytes.constData();
}

// A carriage return is written as a character reference, because an XML parser would turn a bare
// one into a line feed. References are not read inside CDATA, so there the section closes before
// it and a new one opens if text follows. In the row with é]]>x the text would end its own
// section, so it is cut in two: the first section holds é]] and the second >x.
INSTANTIATE_TEST_SUITE_P(
    Rules, Layout,
    testing::Values(LayoutCase{"phone", "", TextKind::ordinary, false, "    <phone></phone>"},
                    LayoutCase{"uid", "EXPER_Ana_Smith", TextKind::ordinary, true,
                               "    <uid>EXPER_Ana_Smith<!-- %%% TO VERIFY --></uid>"},
                    LayoutCase{"comments", "AT&T <R&D> \"q\" 'a'\tb", TextKind::ordinary, false,
                               "    <comments>AT&amp;T &lt;R&amp;D&gt; \"q\" 'a'\tb</comments>"},
                    LayoutCase{"comments", "AT&T <é>", TextKind::cdata, false,
                               "    <comments><![CDATA[AT&T <é>]]></comments>"},
                    LayoutCase{"comments", "line one\r\nline two", TextKind::ordinary, false,
                               "    <comments>line one&#13;\nline two</comments>"},
                    LayoutCase{"comments", "é\rx\r", TextKind::cdata, false,
                               "    <comments><![CDATA[é]]>&#13;<![CDATA[x]]>&#13;</comments>"},
                    LayoutCase{"comments", "é]]>x", TextKind::cdata, false,
                               "    <comments><![CDATA[é]]]]><![CDATA[>x]]></comments>"},
                    LayoutCase{"comments", "Zoë \xF0\x9F\x98\x80 \xE4\xB8\xAD", TextKind::ordinary,
                               false, "    <comments>Zoë \xF0\x9F\x98\x80 \xE4\xB8\xAD</comments>"},
                    LayoutCase{"comments", "first\n  second\n", TextKind::ordinary, false,
                               "    <comments>first\n  second\n</comments>"}));

TEST(ImportDocument, AppendedLaboratoryHasItsAttributeAndNoComments) {
    ImportDocument document = ImportDocument::build();
    xmlNode* laboratories =
        ImportDocument::first_child_element(document.experimentalist(), "laboratories");
    xmlNode* laboratory = document.append(laboratories, "laboratory");
    document.set_attribute(laboratory, "state", QStringLiteral("previous"));
    document.set_text(document.append(laboratory, "uid"), QStringLiteral("LAB_X"),
                      TextKind::ordinary);
    document.set_text(document.append(laboratory, "date_end"), QString(), TextKind::ordinary);
    // One unbroken match shows that the new laboratory follows one already there, is indented a
    // step deeper at each level and has no comment between its elements. The null QString gives an
    // opening and a closing tag with nothing between.
    EXPECT_TRUE(
        document.serialise().contains("    </laboratory>\n"
                                      "      <laboratory state=\"previous\">\n"
                                      "        <uid>LAB_X</uid>\n"
                                      "        <date_end></date_end>\n"
                                      "      </laboratory>\n"
                                      "    </laboratories>\n"));
}

TEST(ImportDocument, SetAttributeReplacesTheTemplateValue) {
    ImportDocument document = ImportDocument::build();
    xmlNode* laboratory = ImportDocument::first_child_element(
        ImportDocument::first_child_element(document.experimentalist(), "laboratories"),
        "laboratory");
    document.set_attribute(laboratory, "state", QStringLiteral("previous"));
    const QByteArray bytes = document.serialise();
    EXPECT_TRUE(bytes.contains("      <laboratory state=\"previous\">\n"));
    // The old value must be gone, not left somewhere beside the new one.
    EXPECT_FALSE(bytes.contains("state=\"current\""));
}

}  // namespace
