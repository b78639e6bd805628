#pragma once
// The whole program as wWinMain runs it, in a library so that tests can run
// it in their own process.
#include <windows.h>

namespace panyura::window::program {

// Creates the application object and the main window, shows it for the
// start-up request and runs the event loop until the main window is gone.
// Returns the exit code: 0, or 1 after an error at start-up has been shown
// in the error box and dismissed.
int runProgram(HINSTANCE instance);

}  // namespace panyura::window::program
