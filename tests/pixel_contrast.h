#pragma once

#include <QRect>
#include <QStyle>

class QAbstractSpinBox;
class QImage;

// The ratio between a picture's background, its most frequent colour, and the pixel of it that
// stands out most: for a field, a label or a button, how well its text reads.
double strongest_contrast(const QImage& image);

// Where the field's style places one of its step buttons, SC_SpinBoxUp or SC_SpinBoxDown.
QRect step_button_area(const QAbstractSpinBox& field, QStyle::SubControl button);
