#pragma once

#include "document/xml_handles.h"

#include <QByteArray>
#include <QString>
#include <vector>

enum class TextKind { ordinary, cdata };

// One import document made from the built-in template, independent of every other.
class ImportDocument {
public:
    static ImportDocument build();
    // Parses the template text itself: what build() copies, and the benchmark's floor.
    static ImportDocument parse_template();

    xmlNode* experimentalist() const;

    static std::vector<xmlNode*> children(xmlNode* element);
    static QString local_name(const xmlNode* node);
    static xmlNode* first_child_element(xmlNode* parent, const char* name);

    // Replaces everything inside the element by the text as its only content.
    void set_text(xmlNode* element, const QString& text, TextKind kind);
    void add_verification_comment(xmlNode* element);
    void set_attribute(xmlNode* element, const char* name, const QString& value);
    xmlNode* append(xmlNode* parent, const char* name);
    // The parent's first child element of that name, appended when it has none yet.
    xmlNode* child_element(xmlNode* parent, const char* name);

    QByteArray serialise() const;

private:
    explicit ImportDocument(XmlDocHandle doc);
    XmlDocHandle doc_;
};
