#pragma once

#include <QString>

class QTextEdit;

// The plain text of a multi-line field with line breaks as line feeds, every other character as
// typed (QTextEdit::toPlainText would turn no-break spaces into blanks).
QString typed_plain_text(const QTextEdit& field);
