/*
 * Queries Windows afresh on every call, so a change shows at once; a failed query counts as off.
 */
#include "window_parts/high_contrast.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

bool system_high_contrast() {
#ifdef Q_OS_WIN
    HIGHCONTRASTW settings{};
    settings.cbSize = sizeof settings;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof settings, &settings, 0) &&
           (settings.dwFlags & HCF_HIGHCONTRASTON) != 0;
#else
    return false;
#endif
}
