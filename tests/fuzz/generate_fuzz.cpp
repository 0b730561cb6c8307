// Arbitrary forms and laboratory slots go through the checks and, when they pass, through the
// generator; every document is parsed back and held against the rules it must follow.
//
// The input is read from its end, one byte per choice and two for a wide one (first the high
// byte); make_corpus.py writes seeds in the same layout, so the two change together.
#include "document/generate_checks.h"
#include "document/generation.h"
#include "document/import_template.h"
#include "document/text_rules.h"
#include "document/xml_handles.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <libxml/parser.h>

#include <QDate>
#include <QRegularExpression>
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QStringDecoder>
#else
#include <QTextCodec>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::literals;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "\ngenerate_fuzz: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string shown(const QString& text) {
    std::string result = "\"";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7f && u != '"' && u != '\\') {
            result += char(u);
        } else {
            char escape[12];
            std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(u));
            result += escape;
        }
    }
    return result + "\"";
}

// The 29 characters that trimming removes, kept apart from the code so that the two can disagree.
constexpr std::array<char16_t, 29> blanks = {
    0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x1C,   0x1D,   0x1E,   0x1F,   0x20,
    0x85,   0xA0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006,
    0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

bool is_blank(const QChar c) {
    return std::find(blanks.begin(), blanks.end(), c.unicode()) != blanks.end();
}

QString trimmed(const QString& text) {
    int begin = 0;
    int end = text.size();
    while (begin < end && is_blank(text.at(begin)))
        ++begin;
    while (end > begin && is_blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool has_transliteration_key(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](const QChar c) {
        return c.unicode() >= 0xC0 && c.unicode() <= 0xFF && c.unicode() != 0xD7 &&
               c.unicode() != 0xF7;
    });
}

// Every code point of the text that XML 1.0 cannot carry; a lone surrogate counts as itself.
std::vector<char32_t> unwritable_characters(const QString& text) {
    std::vector<char32_t> found;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || QChar::isSurrogate(u) ||
            u == 0xFFFE || u == 0xFFFF)
            found.push_back(u);
    }
    return found;
}

// Pieces that single characters rarely assemble by chance.
constexpr std::array<std::u16string_view, 32> odd_pieces = {u"]]>"sv,
                                                            u"\r"sv,
                                                            u"\r\n"sv,
                                                            u"&<>"sv,
                                                            u"&amp;"sv,
                                                            u"]]"sv,
                                                            u"]"sv,
                                                            u">"sv,
                                                            u"\uFFFE"sv,
                                                            u"\uFFFF"sv,
                                                            u"\0"sv,
                                                            u"\x7F"sv,
                                                            u"\u00DF"sv,
                                                            u"\u00FF"sv,
                                                            u"\u03A3"sv,
                                                            u"\u03C2"sv,
                                                            u"\u0130"sv,
                                                            u"\u0149"sv,
                                                            u"\uFB00"sv,
                                                            u"\u0301"sv,
                                                            u"\u200B"sv,
                                                            u"\uFEFF"sv,
                                                            u"\uFDD0"sv,
                                                            u"--"sv,
                                                            u"<!--"sv,
                                                            u"'\""sv,
                                                            u"\u0141"sv,
                                                            u"\u0152"sv,
                                                            u"\u00D7"sv,
                                                            u"\u00F7"sv,
                                                            u"\u03A3\u0391\u03A3"sv,
                                                            u"\U0001F600"sv};

class FormInput {
public:
    FormInput(const uint8_t* data, std::size_t size) : provider_(data, size) {}

    int pick(int count) { return provider_.ConsumeIntegralInRange<int>(0, count - 1); }
    int pick_wide(int count) { return provider_.ConsumeIntegral<uint16_t>() % count; }

    QString text(int max_length) {
        QString text;
        const int length = pick(max_length + 1);
        for (int i = 0; i < length; ++i)
            append_character(text);
        return text;
    }

    // A valid date of the editors' range other than the unset one.
    QString date() {
        if (pick(2) == 0)  // a dozen days around a month's end, so equal dates come up often
            return lab_date_text(QDate(2004, 1, 26).addDays(pick(12)));
        const int year = 1752 + pick_wide(9999 - 1752 + 1);
        const int month = 1 + pick(12);
        QDate day(year, month, 1 + pick(31) % QDate(year, month, 1).daysInMonth());
        day = std::max(day, QDate(1752, 9, 14));
        if (day == QDate(1900, 1, 1))
            day = day.addDays(1);
        return lab_date_text(day);
    }

private:
    void append_character(QString& text) {
        switch (pick(10)) {
            case 0: text += QChar(0x20 + pick(95)); break;
            case 1: text += QChar('a' + pick(26)); break;
            case 2: text += QChar(0xC0 + pick(64)); break;
            case 3: text += QChar(blanks[pick(int(blanks.size()))]); break;
            case 4: text += QChar(pick(0x20)); break;
            case 5: {
                const std::u16string_view piece = odd_pieces[pick(int(odd_pieces.size()))];
                text.append(reinterpret_cast<const QChar*>(piece.data()), int(piece.size()));
                break;
            }
            case 6: text += QChar(0xD800 + pick_wide(0x800)); break;
            case 7: {
                const char32_t code_point =
                    0x10000 + (char32_t(pick(16)) << 16) + pick_wide(0x10000);
                text += QChar(QChar::highSurrogate(code_point));
                text += QChar(QChar::lowSurrogate(code_point));
                break;
            }
            case 8: text += QChar(char16_t(pick_wide(0x10000))); break;
            default: text += QChar(pick(2) == 0 ? ' ' : '-'); break;
        }
    }

    FuzzedDataProvider provider_;
};

struct Input {
    PersonForm form;
    PreviousLabTable previous;
    CurrentLabTable current;
};

// An acronym as the editors store it: never empty after trimming.
QString lab_acronym(FormInput& in) {
    QString acronym = in.text(16);
    if (trimmed(acronym).isEmpty())
        acronym += QLatin1Char('L');
    return acronym;
}

Input read_input(FormInput& in) {
    static const QString states[] = {QStringLiteral("active"), QStringLiteral("inactive"),
                                     QStringLiteral("retired"), QStringLiteral("deceased")};
    Input input;
    PersonForm& form = input.form;
    form.first_name = in.text(32);
    form.family_name = in.text(32);
    form.state = states[in.pick(4)];
    form.email = in.text(32);
    form.phone = in.text(24);
    form.comments = in.text(64);
    form.orcid = in.text(24);
    form.isni = in.text(24);
    form.researcher_id = in.text(24);
    form.scopus_author_id = in.text(24);
    for (WebLink& link : form.links) {
        link.name = in.text(32);
        link.url = in.text(48);
    }
    for (int number = 1; number <= PreviousLabTable::size; ++number) {
        if (in.pick(2) == 0)
            continue;
        PreviousLabRecord record;
        record.acronym = lab_acronym(in);
        record.status_index = in.pick(7);
        record.status_text = lab_status_entries[record.status_index];
        record.begin_date = in.date();
        record.end_date = in.date();
        record.comments = in.text(48);
        input.previous.store(number, record);
    }
    bool any_current = false;
    for (int number = 1; number <= CurrentLabTable::size; ++number) {
        if (in.pick(2) == 0)
            continue;
        CurrentLabRecord record;
        record.acronym = lab_acronym(in);
        record.status_index = in.pick(7);
        record.status_text = lab_status_entries[record.status_index];
        record.begin_date = in.date();
        record.comments = in.text(48);
        input.current.store(number, record);
        any_current = true;
    }
    // What the checks demand before anything is generated.
    if (trimmed(form.first_name).isEmpty())
        form.first_name += QLatin1Char('F');
    if (trimmed(form.family_name).isEmpty())
        form.family_name += QLatin1Char('L');
    if (!any_current)
        input.current.store(1, {QStringLiteral("LAB"), 1, lab_status_entries[1],
                                QStringLiteral("2000-01-01"), QString()});
    return input;
}

// The filled slots of a table, by begin date and then by slot number.
template <typename Table>
auto in_date_order(const Table& table) {
    using Record = std::decay_t<decltype(table.read(1))>;
    std::vector<int> numbers;
    for (int number = 1; number <= Table::size; ++number) {
        if (!table.is_empty(number))
            numbers.push_back(number);
    }
    // "yyyy-MM-dd" with four-digit years sorts as the dates do.
    std::stable_sort(numbers.begin(), numbers.end(), [&](int left, int right) {
        return table.read(left).begin_date < table.read(right).begin_date;
    });
    std::vector<Record> records;
    for (const int number : numbers)
        records.push_back(table.read(number));
    return records;
}

struct Identifier {
    QString scheme;
    QString code;
};

std::vector<Identifier> counted_identifiers(const PersonForm& form) {
    std::vector<Identifier> counted;
    for (const Identifier& candidate :
         {Identifier{QStringLiteral("ISNI"), form.isni},
          Identifier{QStringLiteral("ResearcherID"), form.researcher_id},
          Identifier{QStringLiteral("ScopusAuthorID"), form.scopus_author_id}}) {
        if (!trimmed(candidate.code).isEmpty())
            counted.push_back({candidate.scheme, trimmed(candidate.code)});
    }
    return counted;
}

std::vector<WebLink> counted_links(const PersonForm& form) {
    std::vector<WebLink> counted;
    for (const WebLink& link : form.links) {
        if (!trimmed(link.name).isEmpty() && !trimmed(link.url).isEmpty())
            counted.push_back(link);
    }
    return counted;
}

// Every text that goes into the document as it is written there.
std::vector<QString> written_texts(const Input& input) {
    const PersonForm& form = input.form;
    std::vector<QString> texts = {trimmed(form.first_name),
                                  trimmed(form.family_name),
                                  trimmed(form.email),
                                  trimmed(form.phone),
                                  form.comments,
                                  trimmed(form.orcid)};
    for (const Identifier& identifier : counted_identifiers(form))
        texts.push_back(identifier.code);
    for (const WebLink& link : counted_links(form)) {
        texts.push_back(link.name);
        texts.push_back(link.url);
    }
    for (const auto& record : in_date_order(input.previous)) {
        texts.push_back(record.acronym);
        texts.push_back(record.comments);
    }
    for (const auto& record : in_date_order(input.current)) {
        texts.push_back(record.acronym);
        texts.push_back(record.comments);
    }
    return texts;
}

enum class Writing { ordinary, cdata, identifier, attribute };

const char* writing_name(Writing writing) {
    switch (writing) {
        case Writing::ordinary: return "ordinary text";
        case Writing::cdata: return "CDATA";
        case Writing::identifier: return "ordinary text and the verification comment";
        case Writing::attribute: return "attribute";
    }
    return "?";
}

struct Leaf {
    std::string path;
    QString text;
    Writing writing;
};

Writing cdata_rule(const QString& text) {
    return has_transliteration_key(text) ? Writing::cdata : Writing::ordinary;
}

std::vector<Leaf> expected_leaves(const Input& input) {
    const PersonForm& form = input.form;
    const std::string top = "/import/experimentalist/";
    const auto or_null = [](const QString& text) {
        return text.isEmpty() ? QStringLiteral("NULL") : text;
    };
    const QString first = trimmed(form.first_name);
    const QString family = trimmed(form.family_name);
    std::vector<Leaf> leaves = {
        {top + "import_mode", QStringLiteral("first import"), Writing::ordinary},
        {top + "uid", experimentalist_uid(first, family), Writing::identifier},
        {top + "manager_databases/database_uid", QStringLiteral("DB_"), Writing::ordinary},
        {top + "first_name", first, cdata_rule(first)},
        {top + "family_name", family, cdata_rule(family)},
        {top + "acronym", experimentalist_acronym(first, family), Writing::identifier},
        {top + "orcid_identifier", or_null(trimmed(form.orcid)), Writing::ordinary},
    };
    const std::string identifier = top + "alternate_identifiers/alternate_identifier/";
    std::vector<Identifier> identifiers = counted_identifiers(form);
    if (identifiers.empty())
        identifiers.push_back({});
    for (const Identifier& counted : identifiers) {
        leaves.push_back({identifier + "scheme", counted.scheme, Writing::ordinary});
        leaves.push_back({identifier + "code", counted.code, Writing::ordinary});
    }
    leaves.push_back({top + "state", form.state, Writing::ordinary});

    const std::string laboratory = top + "laboratories/laboratory/";
    const auto add_laboratory = [&](const QString& state, const auto& record,
                                    const QString& end_date) {
        const QString status = record.status_text == QLatin1String("no status")
                                   ? QStringLiteral("NULL")
                                   : record.status_text;
        leaves.push_back({laboratory + "@state", state, Writing::attribute});
        leaves.push_back({laboratory + "uid", laboratory_uid(record.acronym), Writing::identifier});
        leaves.push_back({laboratory + "status", status, Writing::ordinary});
        leaves.push_back({laboratory + "date_begin", record.begin_date, Writing::ordinary});
        leaves.push_back({laboratory + "date_end", end_date, Writing::ordinary});
        leaves.push_back({laboratory + "comments", record.comments, cdata_rule(record.comments)});
    };
    for (const PreviousLabRecord& record : in_date_order(input.previous))
        add_laboratory(QStringLiteral("previous"), record, record.end_date);
    for (const CurrentLabRecord& record : in_date_order(input.current))
        add_laboratory(QStringLiteral("current"), record, QString());

    leaves.push_back({top + "email", or_null(trimmed(form.email)), Writing::ordinary});
    leaves.push_back({top + "phone", trimmed(form.phone), Writing::ordinary});
    const std::vector<WebLink> links = counted_links(form);
    for (const WebLink& link : links) {
        leaves.push_back({top + "links/link/name", link.name, cdata_rule(link.name)});
        leaves.push_back({top + "links/link/url", link.url, Writing::cdata});
    }
    if (links.empty()) {
        leaves.push_back({top + "links/link/name", QString(), Writing::ordinary});
        leaves.push_back({top + "links/link/url", QString(), Writing::ordinary});
    }
    leaves.push_back({top + "comments", form.comments, cdata_rule(form.comments)});
    return leaves;
}

std::string text_of(const xmlChar* text) {
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

std::string name_of(const xmlNode* node) {
    return text_of(node->name);
}

// QString::fromUtf8 drops a leading byte-order mark, which is a character of the text here.
QString decoded(const std::string& utf8) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
#else
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return QTextCodec::codecForMib(106)->toUnicode(utf8.data(), int(utf8.size()), &state);
#endif
}

QString content_of(const xmlNode* node) {
    return decoded(text_of(node->content));
}

bool has_element_child(const xmlNode* node) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            return true;
    }
    return false;
}

struct Container {
    const char* name;
    const char* entry;
    std::vector<const char*> entry_children;
};

const Container containers[] = {
    {"alternate_identifiers", "alternate_identifier", {"scheme", "code"}},
    {"laboratories", "laboratory", {"uid", "status", "date_begin", "date_end", "comments"}},
    {"links", "link", {"name", "url"}},
};

// Walks the parsed output beside the template and collects the leaves in document order.
class ShapeWalk {
public:
    explicit ShapeWalk(const QString& import_namespace)
        : namespace_(import_namespace.toStdString()) {}

    void element(const xmlNode* out, const xmlNode* model, int depth, const std::string& path) {
        check_element(out, name_of(model), depth, path);
        if (name_of(out) == "laboratory")
            laboratory_state(out, path);
        else if (attributes(out) != attributes(model))
            fail(path + ": attributes differ from the template's");
        if (!has_element_child(model)) {
            leaf(out, path);
            return;
        }
        const std::vector<const xmlNode*> nodes = block_children(out, depth, path);
        std::vector<const xmlNode*> model_nodes;
        for (const xmlNode* child = model->children; child != nullptr; child = child->next)
            model_nodes.push_back(child);
        if (nodes.size() < model_nodes.size())
            fail(path + ": fewer children than the template's");
        for (std::size_t i = 0; i < model_nodes.size(); ++i) {
            const xmlNode* expected = model_nodes[i];
            if (expected->type == XML_COMMENT_NODE) {
                if (nodes[i]->type != XML_COMMENT_NODE ||
                    content_of(nodes[i]) != content_of(expected))
                    fail(path + ": template comment " + shown(content_of(expected)) +
                         " is not in its place");
            } else {
                element(nodes[i], expected, depth + 1, path + "/" + name_of(expected));
            }
        }
        const auto container =
            std::find_if(std::begin(containers), std::end(containers),
                         [&](const Container& c) { return name_of(out) == c.name; });
        if (container == std::end(containers)) {
            if (nodes.size() != model_nodes.size())
                fail(path + ": more children than the template's");
            return;
        }
        for (std::size_t i = model_nodes.size(); i < nodes.size(); ++i)
            appended_entry(nodes[i], *container, depth + 1, path + "/" + container->entry);
        entries_.push_back(nodes.size() - model_nodes.size() + 1);
    }

    const std::vector<Leaf>& leaves() const { return leaves_; }
    // Entries per container, template entry included, in document order.
    const std::vector<std::size_t>& entries() const { return entries_; }

private:
    void check_element(const xmlNode* out, const std::string& name, int depth,
                       const std::string& path) {
        if (out->type != XML_ELEMENT_NODE || name_of(out) != name)
            fail(path + ": expected the element " + name);
        if (out->ns == nullptr || text_of(out->ns->href) != namespace_ ||
            out->ns->prefix != nullptr)
            fail(path + ": not in the import namespace without a prefix");
        if (depth > 0 && out->nsDef != nullptr)
            fail(path + ": declares a namespace of its own");
    }

    static std::vector<std::string> attributes(const xmlNode* element) {
        std::vector<std::string> list;
        for (const xmlAttr* attribute = element->properties; attribute != nullptr;
             attribute = attribute->next) {
            const XmlStringHandle value(xmlNodeListGetString(element->doc, attribute->children, 1));
            list.push_back((attribute->ns != nullptr ? text_of(attribute->ns->href) : "") + " " +
                           text_of(attribute->name) + "=" + text_of(value.get()));
        }
        return list;
    }

    void laboratory_state(const xmlNode* laboratory, const std::string& path) {
        const xmlAttr* attribute = laboratory->properties;
        if (attribute == nullptr || attribute->next != nullptr || attribute->ns != nullptr ||
            text_of(attribute->name) != "state")
            fail(path + ": a laboratory carries exactly the attribute state");
        const XmlStringHandle value(
            xmlGetProp(laboratory, reinterpret_cast<const xmlChar*>("state")));
        leaves_.push_back({path + "/@state", decoded(text_of(value.get())), Writing::attribute});
    }

    // The element and comment children of a block element, after checking that the blanks
    // between them are exactly the indentation of two blanks a level.
    static std::vector<const xmlNode*> block_children(const xmlNode* block, int depth,
                                                      const std::string& path) {
        std::vector<const xmlNode*> all;
        for (const xmlNode* child = block->children; child != nullptr; child = child->next)
            all.push_back(child);
        const std::string inner = "\n" + std::string(2 * (depth + 1), ' ');
        const std::string closing = "\n" + std::string(2 * depth, ' ');
        if (all.size() < 3 || all.size() % 2 == 0)
            fail(path + ": a block element's children are not on lines of their own");
        std::vector<const xmlNode*> nodes;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const xmlNode* child = all[i];
            if (i % 2 == 1) {
                if (child->type != XML_ELEMENT_NODE && child->type != XML_COMMENT_NODE)
                    fail(path + ": a block element holds text");
                nodes.push_back(child);
                continue;
            }
            const std::string& indentation = i + 1 == all.size() ? closing : inner;
            if (child->type != XML_TEXT_NODE || text_of(child->content) != indentation)
                fail(path + ": wrong indentation in a block element");
        }
        return nodes;
    }

    void appended_entry(const xmlNode* out, const Container& container, int depth,
                        const std::string& path) {
        check_element(out, container.entry, depth, path);
        if (name_of(out) == "laboratory")
            laboratory_state(out, path);
        else if (out->properties != nullptr)
            fail(path + ": an appended entry carries an attribute");
        const std::vector<const xmlNode*> nodes = block_children(out, depth, path);
        if (nodes.size() != container.entry_children.size())
            fail(path + ": an appended entry holds other children than its own");
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const std::string name = container.entry_children[i];
            check_element(nodes[i], name, depth + 1, path + "/" + name);
            if (nodes[i]->properties != nullptr)
                fail(path + "/" + name + ": carries an attribute");
            leaf(nodes[i], path + "/" + name);
        }
    }

    void leaf(const xmlNode* element, const std::string& path) {
        QString text;
        int cdata_sections = 0;
        bool only_returns_outside_cdata = true;
        bool verification = false;
        for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
            if (verification)
                fail(path + ": something follows the verification comment");
            switch (child->type) {
                case XML_TEXT_NODE:
                    if (text_of(child->content).find_first_not_of('\r') != std::string::npos)
                        only_returns_outside_cdata = false;
                    text += content_of(child);
                    break;
                case XML_CDATA_SECTION_NODE:
                    ++cdata_sections;
                    text += content_of(child);
                    break;
                case XML_COMMENT_NODE:
                    if (content_of(child) != QLatin1String(" %%% TO VERIFY "))
                        fail(path + ": comment " + shown(content_of(child)) + " inside a leaf");
                    verification = true;
                    break;
                default: fail(path + ": a leaf holds a node other than text, CDATA or a comment");
            }
        }
        Writing writing = Writing::ordinary;
        if (verification) {
            if (cdata_sections > 0)
                fail(path + ": an identifier in a CDATA section");
            writing = Writing::identifier;
        } else if (cdata_sections > 0) {
            if (!only_returns_outside_cdata)
                fail(path + ": ordinary text beside a CDATA section");
            writing = Writing::cdata;
        }
        leaves_.push_back({path, text, writing});
    }

    std::string namespace_;
    std::vector<Leaf> leaves_;
    std::vector<std::size_t> entries_;
};

std::string parse_errors;

#if LIBXML_VERSION >= 21200
void collect_parse_error(void*, const xmlError* error) {
#else
void collect_parse_error(void*, xmlErrorPtr error) {
#endif
    parse_errors += "line " + std::to_string(error->line) + ": " + error->message;
}

// The UID and ".xml", with each character that a file system refuses turned into "_".
bool proposes_the_uid(const QString& name, const QString& uid) {
    if (name.size() != uid.size() + 4 || !name.endsWith(QLatin1String(".xml")))
        return false;
    for (int i = 0; i < uid.size(); ++i) {
        const QChar c = uid.at(i);
        const bool refused =
            c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c);
        if (name.at(i) != (refused ? QChar(u'_') : c))
            return false;
    }
    return true;
}

void check_document(const Input& input, const FilledDocument& filled) {
    const PersonForm& form = input.form;
    const QString uid = experimentalist_uid(trimmed(form.first_name), trimmed(form.family_name));
    if (!proposes_the_uid(filled.proposed_file_name, uid))
        fail("the proposed file name " + shown(filled.proposed_file_name) +
             " is not the experimentalist UID " + shown(uid) + " made safe");

    const QByteArray bytes = filled.document.serialise();
    if (!bytes.startsWith("<?xml version='1.0' encoding='utf-8'?>\n<import "))
        fail("the file does not begin with the declaration line and the root");
    if (!bytes.endsWith("</import>\n") || bytes.endsWith("\n\n"))
        fail("the file does not end with the root end tag and one line feed");
    if (bytes.contains('\r'))
        fail("the file holds a carriage return");

    parse_errors.clear();
    xmlSetStructuredErrorFunc(nullptr, collect_parse_error);
    const XmlDocHandle doc(
        xmlReadMemory(bytes.constData(), bytes.size(), nullptr, nullptr, XML_PARSE_NONET));
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!doc || !parse_errors.empty())
        fail("the file does not parse: " + parse_errors + "\n" + bytes.toStdString());
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (doc->children != root || root->next != nullptr)
        fail("something other than the root stands outside it");
    const QString import_namespace = import_namespace_uri();
    std::vector<std::string> declarations;
    for (const xmlNs* declared = root->nsDef; declared != nullptr; declared = declared->next)
        declarations.push_back(text_of(declared->prefix) + "=" + text_of(declared->href));
    if (declarations != std::vector<std::string>{"=" + import_namespace.toStdString(),
                                                 "xsi=http://www.w3.org/2001/XMLSchema-instance"})
        fail("the root does not declare exactly the import and the schema instance namespaces");

    static const ImportDocument model = ImportDocument::build();
    ShapeWalk walk(import_namespace);
    walk.element(root, model.experimentalist()->parent, 0, "/import");

    const std::vector<std::size_t> entries = {
        std::max<std::size_t>(1, counted_identifiers(form).size()),
        in_date_order(input.previous).size() + in_date_order(input.current).size(),
        std::max<std::size_t>(1, counted_links(form).size())};
    const char* const entry_names[] = {"alternate_identifier", "laboratory", "link"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i >= walk.entries().size() || walk.entries()[i] != entries[i])
            fail("expected " + std::to_string(entries[i]) + " " + entry_names[i] + " entries");
    }

    const std::vector<Leaf> expected = expected_leaves(input);
    const std::vector<Leaf>& found = walk.leaves();
    for (std::size_t i = 0; i < std::min(expected.size(), found.size()); ++i) {
        const Leaf& want = expected[i];
        const Leaf& got = found[i];
        if (want.path != got.path || want.text != got.text || want.writing != got.writing)
            fail("leaf " + std::to_string(i) + ": expected " + want.path + " = " +
                 shown(want.text) + " as " + writing_name(want.writing) + ", found " + got.path +
                 " = " + shown(got.text) + " as " + writing_name(got.writing));
    }
    if (expected.size() != found.size())
        fail("expected " + std::to_string(expected.size()) + " texts, found " +
             std::to_string(found.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FormInput in(data, size);
    const Input input = read_input(in);

    std::vector<char32_t> unwritable;
    for (const QString& text : written_texts(input)) {
        const std::vector<char32_t> found = unwritable_characters(text);
        unwritable.insert(unwritable.end(), found.begin(), found.end());
    }

    const GenerateChecks checks = generate_checks(input.form, input.current, input.previous);
    if (checks.refusal) {
        static const QRegularExpression unwritable_message(QStringLiteral(
            "^.+ holds a character that cannot be written to XML \\(U\\+([0-9A-F]{4,6})\\)\\. "
            "Please remove it\\.$"));
        const QString& message = checks.refusal->message;
        const QRegularExpressionMatch match = unwritable_message.match(message);
        if (!match.hasMatch())
            fail("refused with " + shown(message));
        const char32_t named = match.captured(1).toUInt(nullptr, 16);
        if (std::find(unwritable.begin(), unwritable.end(), named) == unwritable.end())
            fail("refused with " + shown(message) + " though no written text holds that character");
        return 0;
    }
    if (!unwritable.empty())
        fail("a written text holds " + shown(QChar(char16_t(unwritable.front()))) +
             " and the checks let it through");

    check_document(input, generate_import_document(input.form, input.current, input.previous));
    return 0;
}
