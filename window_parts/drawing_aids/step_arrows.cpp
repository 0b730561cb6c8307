/*
 * Overrides the painting of two primitives, the up and down indicators of a spin box, and passes
 * the others to the base style. The arrow is built from one-pixel rows centred in the option's
 * rectangle. Fields share one style object, made on first use and owned by the application, since
 * QWidget::setStyle takes no ownership.
 */
#include "window_parts/drawing_aids/step_arrows.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

class StepArrowStyle : public QProxyStyle {
public:
    // The application's own style underneath, whichever the platform uses.
    StepArrowStyle() : QProxyStyle(QApplication::style()->objectName()) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_IndicatorSpinUp || element == PE_IndicatorSpinDown)
            draw_arrow(element == PE_IndicatorSpinUp, *option, *painter);
        else
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static void draw_arrow(bool up, const QStyleOption& option, QPainter& painter) {
        const QRect area = option.rect;
        // An odd width gives the arrow a tip of one pixel.
        const int width = area.width() % 2 == 0 ? area.width() - 1 : area.width();
        // Neighbouring rows differ by two pixels, so an odd width needs (width + 1) / 2 rows to
        // end in one pixel: an area of 10 by 8 gives width 9 and rows of 9, 7, 5, 3 and 1. A lower
        // area cuts off the tip and keeps the base.
        const int height = qMin((width + 1) / 2, area.height());
        if (width <= 0 || height <= 0)
            return;
        const QColor colour = option.palette.color(
            option.state & State_Enabled ? option.palette.currentColorGroup() : QPalette::Disabled,
            QPalette::ButtonText);
        const int left = area.x() + (area.width() - width) / 2;
        const int top = area.y() + (area.height() - height) / 2;
        // Whole pixel rows, so that the arrow stays sharp at every size.
        for (int row = 0; row < height; ++row) {
            const int inset = up ? height - 1 - row : row;
            painter.fillRect(left + inset, top + row, width - 2 * inset, 1, colour);
        }
    }
};

QStyle* step_arrow_style() {
    // Becomes null when the application deletes the style, so no dangling pointer is returned.
    static QPointer<QStyle> style;
    if (style == nullptr) {
        style = new StepArrowStyle;
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

void draw_step_arrows(QAbstractSpinBox& field) {
    field.setStyle(step_arrow_style());
}
