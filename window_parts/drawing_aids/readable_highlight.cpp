#include "window_parts/drawing_aids/readable_highlight.h"

#include "window_parts/drawing_aids/contrast.h"
#include "window_parts/drawing_aids/palette_follower.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QStyledItemDelegate>

namespace {

// Thin strokes of anti-aliased text fall well below the colour's own ratio, so aim above the
// usual 4.5 : 1.
constexpr double highlight_contrast = 7.0;

}  // namespace

QColor readable_highlight(const QPalette& palette) {
    return contrasting(palette.color(QPalette::Highlight), palette.color(QPalette::HighlightedText),
                       highlight_contrast);
}

void use_readable_highlight(QComboBox& combo) {
    // The combo's own delegates paint with the field's style-sheet rule; a plain one paints with
    // the palette of the list.
    combo.setItemDelegate(new QStyledItemDelegate(&combo));
    QAbstractItemView* list = combo.view();
    follow_palette(*list, [list] {
        const QPalette system = QApplication::palette(list);
        QPalette palette = list->palette();
        palette.setColor(QPalette::Highlight, readable_highlight(system));
        palette.setColor(QPalette::HighlightedText, system.color(QPalette::HighlightedText));
        list->setPalette(palette);
    });
}
