#include "app/drawing_aids.h"

#include "app/readable_highlight.h"

#include <QComboBox>

void install_drawing_aids(QWidget& window) {
    for (QComboBox* combo : window.findChildren<QComboBox*>())
        use_readable_highlight(*combo);
}
