/*
 * Wraps a libxml2 tree: one template is parsed once, each document is a deep copy of it, and the
 * fill code changes that copy through raw node pointers before serialise() turns it into bytes.
 * The document owns every node in its tree, so the pointers it hands out are borrowed and end with
 * it. They also end earlier when set_text() clears the element around them. New nodes are created
 * for this document and handed over through add_child().
 */
#include "document/import_document.h"

#include "document/import_template.h"
#include "document/text_rules.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <QStringList>

#include <cstring>
#include <utility>

namespace {

const xmlChar* xml_chars(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

// A node must be unlinked before it is freed, or the element would keep pointing at it. Unlinking
// also moves element->children on to the next node, which is what ends the loop.
void remove_children(xmlNode* element) {
    while (xmlNode* child = element->children) {
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }
}

// xmlAddChild takes ownership only when it succeeds; on failure the handle still frees the node. A
// text node added after another text node is merged into it and freed by libxml2, and the result
// is then non-null too, so releasing is right in that case as well.
void add_child(xmlNode* parent, xmlNode* child) {
    XmlNodeHandle owned(child);
    if (xmlAddChild(parent, owned.get()) != nullptr)
        owned.release();
}

}  // namespace

ImportDocument::ImportDocument(XmlDocHandle doc) : doc_(std::move(doc)) {}

ImportDocument ImportDocument::parse_template() {
    // Without XML_PARSE_NOBLANKS, blank text between the template's elements could become nodes of
    // their own. XML_PARSE_NONET keeps the parser off the network.
    XmlDocHandle doc(xmlReadMemory(import_template_text,
                                   static_cast<int>(std::strlen(import_template_text)), nullptr,
                                   nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET));
    if (!doc)
        qFatal("The built-in import template does not parse");
    return ImportDocument(std::move(doc));
}

ImportDocument ImportDocument::build() {
    // Parsed at the first request, never changed afterwards: copying it is several times cheaper
    // than parsing the text again and gives the same independent document.
    static const ImportDocument parsed_template = parse_template();
    // The 1 asks for a recursive copy, so no node is shared with the static template.
    XmlDocHandle copy(xmlCopyDoc(parsed_template.doc_.get(), 1));
    if (!copy)
        qFatal("Out of memory while copying the import template");
    return ImportDocument(std::move(copy));
}

// Looks only directly below the root and gives null when there is no such element.
xmlNode* ImportDocument::experimentalist() const {
    return first_child_element(xmlDocGetRootElement(doc_.get()), "experimentalist");
}

// The list is a snapshot that holds text and comment nodes too, so a caller that wants elements
// must check the type.
std::vector<xmlNode*> ImportDocument::children(xmlNode* element) {
    std::vector<xmlNode*> nodes;
    for (xmlNode* child = element->children; child != nullptr; child = child->next)
        nodes.push_back(child);
    return nodes;
}

QString ImportDocument::local_name(const xmlNode* node) {
    return QString::fromUtf8(reinterpret_cast<const char*>(node->name));
}

// Compares the local name only; prefix and namespace play no part. Gives null when nothing
// matches.
xmlNode* ImportDocument::first_child_element(xmlNode* parent, const char* name) {
    for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, xml_chars(name)))
            return child;
    }
    return nullptr;
}

void ImportDocument::set_text(xmlNode* element, const QString& text, TextKind kind) {
    remove_children(element);
    if (kind == TextKind::ordinary) {
        const QByteArray utf8 = text.toUtf8();
        add_child(element, xmlNewDocTextLen(doc_.get(), xml_chars(utf8.constData()), utf8.size()));
        return;
    }
    // A parser reads a carriage return inside CDATA as a line feed, so each one travels as
    // ordinary text ("&#13;") between two sections.
    const QStringList segments = text.split(QLatin1Char('\r'));
    // "a\rb" becomes a section "a", the carriage return as text, and a section "b". A lone "\r"
    // splits into two empty segments, which are skipped, so only the carriage return remains. An
    // empty text has a single segment and still gets one empty section.
    for (int i = 0; i < segments.size(); ++i) {
        if (i > 0)
            add_child(element, xmlNewDocText(doc_.get(), xml_chars("\r")));
        const QByteArray utf8 = segments[i].toUtf8();
        if (!utf8.isEmpty() || segments.size() == 1)
            add_child(element,
                      xmlNewCDataBlock(doc_.get(), xml_chars(utf8.constData()), utf8.size()));
    }
}

// Appends after the present content. It has to follow set_text(), which would remove the comment
// again.
void ImportDocument::add_verification_comment(xmlNode* element) {
    const QByteArray utf8 = verification_comment_text.toUtf8();
    add_child(element, xmlNewDocComment(doc_.get(), xml_chars(utf8.constData())));
}

void ImportDocument::set_attribute(xmlNode* element, const char* name, const QString& value) {
    xmlSetProp(element, xml_chars(name), xml_chars(value.toUtf8().constData()));
}

xmlNode* ImportDocument::append(xmlNode* parent, const char* name) {
    // Taking over the parent's namespace keeps the new element in the same one as its
    // surroundings.
    xmlNode* element = xmlNewDocNode(doc_.get(), parent->ns, xml_chars(name), nullptr);
    add_child(parent, element);
    return element;
}

xmlNode* ImportDocument::child_element(xmlNode* parent, const char* name) {
    xmlNode* element = first_child_element(parent, name);
    return element != nullptr ? element : append(parent, name);
}

QByteArray ImportDocument::serialise() const {
    XmlOutputBufferHandle output(xmlAllocOutputBuffer(nullptr));
    // Dumping just the root element leaves out libxml2's own XML declaration, so the declaration
    // and the closing line feed are added by hand. The content pointer belongs to the output
    // buffer, and append() copies the bytes before that buffer is freed.
    xmlNodeDumpOutput(output.get(), doc_.get(), xmlDocGetRootElement(doc_.get()), 0, 1, "UTF-8");
    xmlOutputBufferFlush(output.get());
    QByteArray bytes("<?xml version='1.0' encoding='utf-8'?>\n");
    bytes.append(reinterpret_cast<const char*>(xmlOutputBufferGetContent(output.get())),
                 static_cast<int>(xmlOutputBufferGetSize(output.get())));
    bytes.append('\n');
    return bytes;
}
