#pragma once

#include <QString>

// The import namespace URI; the same host serves the schema document.
QString import_namespace_uri();

// The built-in experimentalist template, one line of UTF-8 XML.
extern const char import_template_text[];
