/*
 * Measures how painted widgets look. One function takes the commonest colour as the background and
 * compares every pixel with it; the other asks the field's style for a button's rectangle, in the
 * field's own coordinates.
 */
#include "pixel_contrast.h"

#include "window_parts/drawing_aids/contrast.h"

#include <QAbstractSpinBox>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QStyleOptionSpinBox>

namespace {

QRgb most_frequent(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb frequent = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // Before any winner is set, a missing key counts as 0, so the first colour beats it; later
        // only a higher count does.
        if (it.value() > counts.value(frequent))
            frequent = it.key();
    }
    return frequent;
}

}  // namespace

double strongest_contrast(const QImage& image) {
    const QColor background = QColor::fromRgb(most_frequent(image));
    double strongest = 1.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            strongest =
                qMax(strongest, contrast_ratio(QColor::fromRgb(image.pixel(x, y)), background));
    }
    return strongest;
}

QRect step_button_area(const QAbstractSpinBox& field, QStyle::SubControl button) {
    QStyleOptionSpinBox option;
    option.initFrom(&field);
    option.subControls = QStyle::SC_All;
    option.frame = field.hasFrame();
    option.buttonSymbols = field.buttonSymbols();
    // Both steps are enabled whatever the date, so neither button is described to the style as
    // disabled.
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return field.style()->subControlRect(QStyle::CC_SpinBox, &option, button, &field);
}
