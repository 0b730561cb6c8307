/*
 * Weighs linearised channels into a luminance and compares two of them as a ratio; both colour
 * pickers test candidates with that ratio, one by stepping lightness, the other by falling back to
 * black or white.
 */
#include "window_parts/drawing_aids/contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

}  // namespace

double contrast_ratio(const QColor& first, const QColor& second) {
    const double a = luminance(first);
    const double b = luminance(second);
    // The lighter colour goes on top, so argument order does not matter; 0.05 keeps black from
    // dividing by zero.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor contrasting(const QColor& colour, const QColor& against, double ratio) {
    const QColor start = colour.toHsl();
    // Near luminance 0.18 black and white contrast about equally, 0.23 / 0.05 and 1.05 / 0.23 both
    // being about 4.6; above it darkening reaches further.
    const double step = luminance(against) > 0.18 ? -0.01 : 0.01;
    QColor moved = start;
    // Lightness ends at black or white, which stand farthest from anything on their side.
    for (double lightness = start.lightnessF();
         contrast_ratio(moved, against) < ratio && lightness > 0.0 && lightness < 1.0;) {
        lightness = std::clamp(lightness + step, 0.0, 1.0);
        moved.setHslF(start.hslHueF(), start.hslSaturationF(), lightness);
    }
    return moved.toRgb();
}

QColor readable_on(const QColor& background, const QColor& preferred, double ratio) {
    if (contrast_ratio(preferred, background) >= ratio)
        return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrast_ratio(black, background) >= contrast_ratio(white, background) ? black : white;
}
