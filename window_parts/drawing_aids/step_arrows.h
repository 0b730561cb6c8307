#pragma once

class QAbstractSpinBox;

// A spin box with a style sheet leaves the arrows of its step buttons to the underlying style,
// which finds the space too small and draws none. This draws them, in the field's button text
// colour, in the space that the style sheet gives; the buttons work as before.
void draw_step_arrows(QAbstractSpinBox& field);
