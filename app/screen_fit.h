#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window opens, given its geometry inside the frame. Where the window and its frame fit
// the screen's available area it stays as it is; otherwise it takes as much of the area as
// there is, but never less than its layout's minimum, and lies inside the area.
QRect fitted_geometry(const QRect& geometry, const QMargins& frame, const QSize& minimum,
                      const QRect& available);

// Fits a window that is not shown yet into an available area. Where even its layout's minimum
// is too tall for the area, the pages of its tab widgets scroll, so that everything under the
// tabs, the Generate button among it, stays on the screen.
void fit_into_area(QWidget& window, const QRect& available, const QMargins& frame);

// fit_into_area with the available area of the window's screen. Platforms that draw into memory
// have no real screen and leave the window as it is.
void fit_into_screen(QWidget& window);
