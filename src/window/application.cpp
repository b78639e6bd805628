#include "application.h"

#include "titles.h"
#include "window_messages.h"

namespace panyura::window {

namespace {

bool isOwnedBy(HWND window, HWND owner)
{
    for (HWND w = GetWindow(window, GW_OWNER); w; w = GetWindow(w, GW_OWNER))
        if (w == owner) return true;
    return false;
}

}  // namespace

void activateWithItsBox(HWND mainWindow)
{
    // While a box is up it is the window to activate, not the disabled main
    // window: the topmost enabled one it owns. (The system's last active popup
    // is the main window itself once that was activated.)
    HWND target = mainWindow;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w) && IsWindowEnabled(w) && isOwnedBy(w, mainWindow)) {
            target = w;
            break;
        }
    SetForegroundWindow(target);
    SetActiveWindow(target);
}

bool passActivationToBox(HWND window, UINT message, WPARAM wParam)
{
    if (message == WM_ACTIVATE) {
        if (LOWORD(wParam) != WA_INACTIVE && !IsWindowEnabled(window))
            PostMessageW(window, passActivationMessage, 0, 0);
        return false;
    }
    if (message != passActivationMessage) return false;
    if (GetActiveWindow() == window && !IsWindowEnabled(window)) activateWithItsBox(window);
    return true;
}

int startupShowRequest()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
}

int mainWindowShowCommand(int request)
{
    switch (request) {
    case SW_SHOWMINNOACTIVE:
        return SW_SHOWMINNOACTIVE;
    case SW_SHOWMAXIMIZED:
        return SW_SHOWMAXIMIZED;
    default:
        return SW_SHOWNORMAL;
    }
}

Application::Application(HINSTANCE instance)
{
    create(instance, 0, base::applicationTitle, WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
           GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr);
}

void Application::setIcon()
{
    if (iconSet_) return;
    iconSet_ = true;
    // One 32 x 32 image; the system scales it where a small icon is needed.
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(base::iconResourceId));
    if (!icon) return;
    // The class icon is what the task bar and Alt+Tab fall back on; WM_SETICON
    // tells the window manager, which read the window's icon when the window
    // was created, before it had one.
    SetClassLongPtrW(handle(), GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
    SendMessageW(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

void Application::showMainWindow(int showRequest)
{
    const int command = mainWindowShowCommand(showRequest);
    if (command == SW_SHOWMINNOACTIVE) {
        // Only the task-bar button appears; restoring it shows the window.
        if (mainWindow_) hiddenByMinimize_ = {mainWindow_};
        setIcon();  // nothing is painted before the task-bar button is all there is
        ShowWindow(handle(), SW_SHOWMINNOACTIVE);
        return;
    }
    // The zero-size owner shows nothing but the task-bar button.
    ShowWindow(handle(), SW_SHOWNA);
    if (mainWindow_) {
        ShowWindow(mainWindow_, command);
        SetForegroundWindow(mainWindow_);
    }
}

int Application::run()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

void Application::minimize()
{
    if (IsIconic(handle())) return;
    // The main window and any box over it, topmost first, so restoring can
    // show them again bottom first.
    hiddenByMinimize_.clear();
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w) && isOwnedBy(w, handle())) hiddenByMinimize_.push_back(w);
    for (HWND w : hiddenByMinimize_) ShowWindow(w, SW_HIDE);
    ShowWindow(handle(), SW_MINIMIZE);
}

void Application::restore()
{
    ShowWindow(handle(), SW_RESTORE);
    const std::vector<HWND> hidden = std::move(hiddenByMinimize_);
    hiddenByMinimize_.clear();
    for (auto w = hidden.rbegin(); w != hidden.rend(); ++w)
        if (IsWindow(*w)) ShowWindow(*w, SW_SHOWNA);
    activateMainWindow();
}

void Application::activateMainWindow()
{
    if (!mainWindow_ || !IsWindow(mainWindow_)) return;
    // Hidden, yet not by a minimise of ours: another program hid it. The
    // program is being activated or restored, so the window comes back.
    if (!IsWindowVisible(mainWindow_)) ShowWindow(mainWindow_, SW_SHOWNA);
    activateWithItsBox(mainWindow_);
}

LRESULT Application::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = handle();
    switch (message) {
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            minimize();
            return 0;
        case SC_RESTORE:
            restore();
            return 0;
        case SC_CLOSE:
            // The Close command of the task-bar button closes the main window.
            if (mainWindow_ && IsWindow(mainWindow_)) PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_CLOSE:
        if (mainWindow_ && IsWindow(mainWindow_)) PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) PostMessageW(window, activateMainWindowMessage, 0, 0);
        return 0;
    case mainWindowPaintedMessage:
        setIcon();
        return 0;
    case activateMainWindowMessage:
        if (GetActiveWindow() == window && !IsIconic(window)) activateMainWindow();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace panyura::window
