#pragma once

// Toolkit settings that have to be made before the application object exists.
void prepare_toolkit();

// Gives every window of the program its icon, and tells the desktop which entry launched it.
void present_as_desktop_program();
