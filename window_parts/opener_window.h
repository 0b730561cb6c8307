#pragma once

class QWidget;

// A window made without a parent, whose flags give it no dialog type, belongs to no window: X11's
// window manager opens it as a window of its own, beside the one it came from, and a Wayland
// compositor may tile it or let the blocked window cover it. This shows the window with the
// active window, the one it is opened from, as its transient parent, on X11 also as its
// WM_TRANSIENT_FOR, and brings it back to the top whenever that window becomes active while it
// is open. Its parent, flags and modality stay as they are.
void show_over_opener(QWidget& window);
