#pragma once
// Every window message of the program's own, in one enum, so that no two share a number.
#include <windows.h>

namespace panyura::window {

enum WindowMessage : UINT {
    // Posted by the owner window to itself when it is activated (a task-bar
    // click): the activation goes on to the main window once the system has
    // finished activating the owner.
    activateMainWindowMessage = WM_APP + 1,
    // Posted by a window that a box blocks to itself when it was activated.
    passActivationMessage,
    // Posted by the main window to its owner when its first paint is done.
    mainWindowPaintedMessage,
    // Posted by the main window to itself after its first paint, once for
    // each hidden button still to be made; between two, it answers what else has come.
    createHiddenButtonMessage,
};

}  // namespace panyura::window
