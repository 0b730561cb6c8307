#pragma once

// Whether the user has turned on the system's high contrast, in which every program is to draw
// in the system's own colours. Only Windows reports it; elsewhere a dark or high-contrast scheme
// is just another palette.
bool system_high_contrast();
