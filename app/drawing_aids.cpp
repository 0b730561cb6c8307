/*
 * Walks the combo boxes and spin boxes that exist at the time of the call, so the form must have
 * built its fields first.
 */
#include "app/drawing_aids.h"

#include "app/focus_mark.h"
#include "app/readable_highlight.h"
#include "app/step_arrows.h"

#include <QAbstractSpinBox>
#include <QComboBox>

void install_drawing_aids(QWidget& window) {
    for (QComboBox* combo : window.findChildren<QComboBox*>())
        use_readable_highlight(*combo);
    for (QAbstractSpinBox* field : window.findChildren<QAbstractSpinBox*>())
        draw_step_arrows(*field);
    new FocusMark(window);
}
