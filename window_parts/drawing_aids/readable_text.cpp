#include "window_parts/drawing_aids/readable_text.h"

#include "window_parts/drawing_aids/contrast.h"
#include "window_parts/drawing_aids/palette_follower.h"
#include "window_parts/drawing_aids/readable_highlight.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace {

// As for a highlight, thin anti-aliased strokes fall below their colour's own ratio.
constexpr double text_contrast = 7.0;
constexpr double link_contrast = 4.5;

QColor halfway(const QColor& from, const QColor& to) {
    return QColor((from.red() + to.red()) / 2, (from.green() + to.green()) / 2,
                  (from.blue() + to.blue()) / 2);
}

}  // namespace

QPalette readable_over(QPalette field, const QPalette& system, const QColor& background) {
    const QColor text =
        readable_on(background, system.color(QPalette::Active, QPalette::Text), text_contrast);
    // The caret is drawn in the text colour, a combo box's shown entry and the arrows in either.
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        field.setColor(role, text);
    // Fainter than the text, as a placeholder is, yet still read as text.
    field.setColor(QPalette::PlaceholderText,
                   contrasting(halfway(text, background), background, link_contrast));
    field.setColor(QPalette::Highlight, readable_highlight(system));
    field.setColor(QPalette::HighlightedText,
                   system.color(QPalette::Active, QPalette::HighlightedText));
    return field;
}

void keep_links_readable(QWidget& widget) {
    follow_palette(widget, [&widget] {
        const QPalette system = QApplication::palette(&widget);
        QPalette palette = widget.palette();
        for (const QPalette::ColorRole role : {QPalette::Link, QPalette::LinkVisited})
            palette.setColor(
                role, contrasting(system.color(QPalette::Active, role),
                                  system.color(QPalette::Active, QPalette::Window), link_contrast));
        widget.setPalette(palette);
    });
}
