#pragma once

#include <QColor>

// How far apart two colours stand for the eye: the contrast ratio of the accessibility
// guidelines, from 1 (the same) to 21 (black on white).
double contrast_ratio(const QColor& first, const QColor& second);

// The colour with the same hue and saturation, darkened or lightened away from the other colour
// until the two reach at least that ratio.
QColor contrasting(const QColor& colour, const QColor& against, double ratio);

// The preferred colour where it reaches the ratio on the background, else black or white,
// whichever stands farther from it.
QColor readable_on(const QColor& background, const QColor& preferred, double ratio);
