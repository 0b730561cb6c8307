#pragma once

#include "window_parts/field_importance.h"

#include <QColor>
#include <QString>

class QPalette;

struct FieldColours {
    QColor border;
    QColor background;
};

// A field's frame and background: its importance's colours, unless the user has asked every
// program for the system's own (high contrast), which the field then takes from the palette.
FieldColours field_colours(Importance importance, bool high_contrast, const QPalette& system);

// The style sheet of a field in those colours, with the widget's class name as selector, e.g.
// "QLineEdit"; its sizes are the same whatever the colours.
QString field_style(const char* selector, const FieldColours& colours);

// Each field's frame and background by how much the field matters, its text readable on that
// background, both kept so while the system's palette or its high contrast changes.
void apply_importance_styles(const ImportanceTable& fields);

inline const QString button_padding_style = QStringLiteral("QPushButton{padding: 5px}");

class QPushButton;

// The padding style on a button, whose face keeps the system's colours while its palette changes.
void pad_button(QPushButton& button);
