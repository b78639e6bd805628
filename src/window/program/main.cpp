// The program: the application object, the main window, the event loop.
#include "program.h"

#include <cstdlib>

// Replaces the standard library's default end for an uncaught exception. Why:
// that handler prints the demangled type name to a console, which a windowed
// program does not have, and alone brings the demangler and a printf into the
// exe (about a fifth of its size). Every window procedure and wWinMain catch
// everything, so this only ends a program that is broken anyway, as the
// default handler would after its message.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    return panyura::window::program::runProgram(instance);
}
