#pragma once

// The whole program: the toolkit set up with no argument of the command line, the main window on
// screen, the event loop until its last window closes; the exit code.
int run_program();
