// The program: the application object, the main window, the event loop.
#include "program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) { return panyura::window::runProgram(instance); }
