#pragma once

#include <libxml/tree.h>

#include <memory>

struct XmlDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct XmlNodeFree {
    void operator()(xmlNode* node) const { xmlFreeNode(node); }
};
struct XmlOutputBufferClose {
    void operator()(xmlOutputBuffer* buffer) const { xmlOutputBufferClose(buffer); }
};
struct XmlStringFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};

using XmlDocHandle = std::unique_ptr<xmlDoc, XmlDocFree>;
// A node not yet linked into a tree; release() once a tree owns it.
using XmlNodeHandle = std::unique_ptr<xmlNode, XmlNodeFree>;
using XmlOutputBufferHandle = std::unique_ptr<xmlOutputBuffer, XmlOutputBufferClose>;
// A string that libxml2 made for its caller, such as the content of a node.
using XmlStringHandle = std::unique_ptr<xmlChar, XmlStringFree>;
