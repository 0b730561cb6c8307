/*
 * Gives each input field a frame and background for its importance and keeps its text readable on
 * them. A table entry is registered with follow_palette, whose refresh picks the colours, builds
 * the style sheet and then derives the palette from the same background. Buttons take a fixed
 * padding style and are polished again when the palette changes.
 */
#include "window_parts/importance_styles.h"

#include "window_parts/drawing_aids/palette_follower.h"
#include "window_parts/drawing_aids/readable_text.h"
#include "window_parts/high_contrast.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

namespace {

FieldColours importance_colours(Importance importance) {
    switch (importance) {
        case Importance::mandatory: return {QColor(251, 157, 111), QColor(255, 250, 245)};
        case Importance::recommended: return {QColor(240, 200, 41), QColor(253, 253, 241)};
        case Importance::optional: return {QColor(86, 231, 200), QColor(249, 255, 254)};
    }
    return {};
}

QString rgb(const QColor& colour) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

void keep_styled(QWidget& field, Importance importance) {
    const QPalette system = QApplication::palette(&field);
    const FieldColours colours = field_colours(importance, system_high_contrast(), system);
    // The class name as selector keeps the frame off child widgets of other classes, such as the
    // line edit inside a spin box.
    const QString style = field_style(field.metaObject()->className(), colours);
    // A new style sheet polishes the field anew, which only a change of colours calls for.
    if (field.styleSheet() != style)
        field.setStyleSheet(style);
    // Set even where the style sheet stayed the same, since the system's text or highlight colours
    // can change alone.
    field.setPalette(readable_over(field.palette(), system, colours.background));
}

}  // namespace

FieldColours field_colours(Importance importance, bool high_contrast, const QPalette& system) {
    if (high_contrast)
        return {system.color(QPalette::Active, QPalette::Text),
                system.color(QPalette::Active, QPalette::Base)};
    return importance_colours(importance);
}

QString field_style(const char* selector, const FieldColours& colours) {
    return QStringLiteral(
               "%1{border-width: 2px; border-style: solid; border-color: %2; "
               "background-color: %3; padding: 5px}")
        .arg(QLatin1String(selector), rgb(colours.border), rgb(colours.background));
}

void pad_button(QPushButton& button) {
    button.setStyleSheet(button_padding_style);
    // Polishing under a style sheet fixes the button's colours as they are at that moment.
    follow_palette(button, [&button] {
        // A button not yet polished has no fixed colours to renew; its first polish takes the
        // palette of that moment.
        if (!button.testAttribute(Qt::WA_WState_Polished))
            return;
        button.style()->unpolish(&button);
        button.style()->polish(&button);
    });
}

void apply_importance_styles(const ImportanceTable& fields) {
    for (const auto& [field, importance] : fields) {
        // The refresh runs at once and holds copies of the pointer and importance, so the table
        // need not outlive this call; a null field is not allowed.
        follow_palette(
            *field, [field = field, importance = importance] { keep_styled(*field, importance); });
    }
}
