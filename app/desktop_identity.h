#pragma once

// Gives every window of the program its icon, and tells the desktop which entry launched it.
void present_as_desktop_program();
