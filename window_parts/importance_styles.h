#pragma once

#include "window_parts/field_importance.h"

#include <QString>

// Each field's frame and background, by how much the field matters, with the widget's class
// name as selector, e.g. "QLineEdit".
void apply_importance_styles(const ImportanceTable& fields);

inline const QString button_padding_style = QStringLiteral("QPushButton{padding: 5px}");
