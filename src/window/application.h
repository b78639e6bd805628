#pragma once
// The application object: a hidden, zero-size top-level window titled
// "ぱにゅら" with the icon. It owns the main window and the task-bar button.
// Why: minimising and restoring from the task bar then act on the whole program.
// The icon is set after the main window's first paint. Why: what an icon costs
// at a window's creation (the system's small copy, the display's icon
// property) then no longer holds up the first picture.
#include "window.h"

#include <windows.h>

#include <vector>

namespace panyura::window {

// The show request the program was started with (STARTUPINFO), or SW_SHOWNORMAL.
int startupShowRequest();

// How the main window answers a show request: a shortcut's "run minimised"
// (SW_SHOWMINNOACTIVE) starts the program minimised on the task bar,
// maximised stays maximised, and every other request shows it normally.
int mainWindowShowCommand(int request);

// Activates the main window, or the box that blocks it while one is up, which
// then also lies above it.
void activateWithItsBox(HWND mainWindow);

// An activation that reaches a window while a box blocks it (another program
// brought it to the foreground) goes on to the box once the system has
// finished activating the window, as it does for a click on the window.
// Called with each of the window's messages first; true for one it has handled.
bool passActivationToBox(HWND window, UINT message, WPARAM wParam);

class Application : public base::Window<Application> {
public:
    // Throws Win32Error when the window cannot be created.
    explicit Application(HINSTANCE instance);

    void setMainWindow(HWND form) { mainWindow_ = form; }

    // Shows the owner and the main window for the request (see mainWindowShowCommand).
    void showMainWindow(int showRequest);
    // Runs the event loop until the main window is gone; returns the exit code.
    int run();

    // Minimising hides the main window and its boxes; restoring brings them
    // back, and the main window also when another program hid it.
    void minimize();
    void restore();

private:
    friend class base::Window<Application>;
    static constexpr wchar_t className[] = L"PanyuraApplication";
    // An error in the owner window's own messages is shown in a box that no window owns.
    static HWND errorBoxOwner(HWND) noexcept { return nullptr; }
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void activateMainWindow();
    void setIcon();

    HWND mainWindow_ = nullptr;
    bool iconSet_ = false;
    std::vector<HWND> hiddenByMinimize_;  // in the order they were hidden, top first
};

}  // namespace panyura::window
