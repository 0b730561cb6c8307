#pragma once

#include <QString>

class QTextEdit;

// The plain text of a multi-line field with line breaks as line feeds, every other character as
// typed (QTextEdit::toPlainText would turn no-break spaces into blanks).
QString typed_plain_text(const QTextEdit& field);

// A paste or a drop arrives as its plain text, so that the field shows what the file will hold:
// in rich text a picture reaches the file as U+FFFC, and list bullets show but are not there.
void take_plain_text_only(QTextEdit& field);
