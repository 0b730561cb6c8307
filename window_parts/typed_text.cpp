#include "window_parts/typed_text.h"

#include <QTextDocument>
#include <QTextEdit>

QString typed_plain_text(const QTextEdit& field) {
    QString text = field.document()->toRawText();
    for (QChar& character : text) {
        // How the document holds line breaks: between paragraphs, inside one, around a frame.
        switch (character.unicode()) {
            case QChar::ParagraphSeparator:
            case QChar::LineSeparator:
            case 0xFDD0:
            case 0xFDD1: character = QLatin1Char('\n'); break;
            default: break;
        }
    }
    return text;
}

void take_plain_text_only(QTextEdit& field) {
    field.setAcceptRichText(false);
}
