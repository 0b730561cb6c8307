/*
 * Passes the combo and spin boxes the window holds at the call to their helpers; fields added
 * later get neither aid.
 */
#include "window_parts/drawing_aids/drawing_aids.h"

#include "window_parts/drawing_aids/focus_mark.h"
#include "window_parts/drawing_aids/readable_highlight.h"
#include "window_parts/drawing_aids/step_arrows.h"

#include <QAbstractSpinBox>
#include <QComboBox>

void install_drawing_aids(QWidget& window) {
    for (QComboBox* combo : window.findChildren<QComboBox*>())
        use_readable_highlight(*combo);
    for (QAbstractSpinBox* field : window.findChildren<QAbstractSpinBox*>())
        draw_step_arrows(*field);
    // The window, as Qt parent, deletes the mark.
    new FocusMark(window);
}
