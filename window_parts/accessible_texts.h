#pragma once

#include "window_parts/field_importance.h"

class QWidget;

// What a screen reader says of the window's widgets, taken from the form itself. A field that a
// label is buddy to, and that label, are named after the label without its importance marks; a
// tooltip becomes a plain-text description, which for a mandatory or recommended field ends with
// its importance.
void set_accessible_texts(QWidget& window, const ImportanceTable& fields);
