#pragma once

#include <functional>

class QWidget;

// Runs the refresh now and again whenever the widget's palette or the system's changes, so that
// colours derived from what lies beneath the widget follow a desktop switched to dark or to high
// contrast while the program runs.
void follow_palette(QWidget& widget, std::function<void()> refresh);
