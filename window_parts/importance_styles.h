#pragma once

#include <QString>

class QWidget;

enum class Importance { mandatory, recommended, optional };

// A field's frame and background, by how much the field matters, with the widget's class name
// as selector, e.g. "QLineEdit".
void apply_importance_style(QWidget* field, Importance importance);

inline const QString button_padding_style = QStringLiteral("QPushButton{padding: 5px}");
