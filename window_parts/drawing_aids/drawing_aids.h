#pragma once

class QWidget;

// What the importance styles leave out of a window's drawing: a readable highlight in its
// drop-down lists, arrows on its step buttons and a mark on the widget with the keyboard focus.
// Call once the window's style sheets are set; no widget changes its style sheet or size.
void install_drawing_aids(QWidget& window);
