#pragma once

class QComboBox;
class QPalette;
class QColor;

// The palette's highlight, darkened or lightened until its highlighted text reads at 7 : 1.
QColor readable_highlight(const QPalette& palette);

// A combo box with a style sheet draws the highlighted entry of its open list in the field's
// own background colour, so that white text vanishes on it. This draws the list as a plain item
// view in the readable highlight instead; the field itself and its size stay as they are.
void use_readable_highlight(QComboBox& combo);
