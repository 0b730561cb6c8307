#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// Where a window that does not fit opens, given its geometry inside the frame: as much of the
// screen's available area as there is, but never less than its layout's minimum, inside the area.
// Nothing where the window's size and its frame fit the area: the window system places it.
std::optional<QRect> fitted_geometry(const QRect& geometry, const QMargins& frame,
                                     const QSize& minimum, const QRect& available);

// Fits a window that is not shown yet into an available area. Where even its layout's minimum
// is too tall for the area, the pages of its tab widgets scroll, so that everything under the
// tabs, the Generate button among it, stays on the screen.
void fit_into_area(QWidget& window, const QRect& available, const QMargins& frame);

// fit_into_area with the available area of the window's screen. Platforms that draw into memory
// have no real screen and leave the window as it is. Where the platform tells neither the
// panels nor the frame (Wayland), a window that does not fit the output is maximised instead,
// with its pages scrolling, so that the compositor fits it between its panels.
void fit_into_screen(QWidget& window);

// Once the window is shown and its frame is known: maximised the same way, where the frame is
// what no longer fits.
void fit_once_framed(QWidget& window);
