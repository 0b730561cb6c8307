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

using XmlDocHandle = std::unique_ptr<xmlDoc, XmlDocFree>;
// A node not yet linked into a tree; release() once a tree owns it.
using XmlNodeHandle = std::unique_ptr<xmlNode, XmlNodeFree>;
using XmlOutputBufferHandle = std::unique_ptr<xmlOutputBuffer, XmlOutputBufferClose>;
