#include "application.h"

#include "error_box.h"
#include "titles.h"

#include <stdexcept>
#include <string>

namespace panyura::window {

namespace {

constexpr wchar_t applicationClassName[] = L"PanyuraApplication";
// Posted to itself when the owner is activated (a task-bar click): the
// activation is handed on once the system has finished activating the owner.
constexpr UINT activateMainWindowMessage = WM_APP + 1;

bool isOwnedBy(HWND window, HWND owner)
{
    for (HWND w = GetWindow(window, GW_OWNER); w; w = GetWindow(w, GW_OWNER))
        if (w == owner) return true;
    return false;
}

}  // namespace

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
    case SW_SHOWMINNOACTIVE: return SW_SHOWMINNOACTIVE;
    case SW_SHOWMAXIMIZED: return SW_SHOWMAXIMIZED;
    default: return SW_SHOWNORMAL;
    }
}

Application::Application(HINSTANCE instance)
{
    static const ATOM applicationClass = [instance] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = instance;
        // One 32 x 32 image; the system scales it where a small icon is needed.
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(iconResourceId));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = applicationClassName;
        return RegisterClassExW(&windowClass);
    }();
    if (!applicationClass) throw std::runtime_error("RegisterClassExW failed");

    const std::wstring title(applicationTitle);
    CreateWindowExW(0, applicationClassName, title.c_str(),
                    WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                    GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr,
                    instance, this);
    if (!window_) throw std::runtime_error("CreateWindowExW failed for the application window");
}

Application::~Application()
{
    if (window_) DestroyWindow(window_);
}

void Application::showMainWindow(int showRequest)
{
    const int command = mainWindowShowCommand(showRequest);
    if (command == SW_SHOWMINNOACTIVE) {
        // Only the task-bar button appears; restoring it shows the window.
        if (mainWindow_) hiddenByMinimize_ = {mainWindow_};
        ShowWindow(window_, SW_SHOWMINNOACTIVE);
        return;
    }
    // The zero-size owner shows nothing but the task-bar button.
    ShowWindow(window_, SW_SHOWNA);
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
    if (IsIconic(window_)) return;
    // The main window and any box over it, topmost first, so restoring can
    // show them again bottom first.
    hiddenByMinimize_.clear();
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w) && isOwnedBy(w, window_)) hiddenByMinimize_.push_back(w);
    for (HWND w : hiddenByMinimize_) ShowWindow(w, SW_HIDE);
    ShowWindow(window_, SW_MINIMIZE);
}

void Application::restore()
{
    ShowWindow(window_, SW_RESTORE);
    const std::vector<HWND> hidden = std::move(hiddenByMinimize_);
    hiddenByMinimize_.clear();
    for (auto w = hidden.rbegin(); w != hidden.rend(); ++w)
        if (IsWindow(*w)) ShowWindow(*w, SW_SHOWNA);
    activateMainWindow();
}

void Application::activateMainWindow()
{
    if (!mainWindow_ || !IsWindow(mainWindow_) || !IsWindowVisible(mainWindow_)) return;
    // While a box is up it is the window to activate, not the disabled main window.
    HWND target = GetLastActivePopup(mainWindow_);
    if (!target || !IsWindowVisible(target) || !IsWindowEnabled(target)) target = mainWindow_;
    SetForegroundWindow(target);
    SetActiveWindow(target);
}

LRESULT CALLBACK Application::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    Application* application = nullptr;
    if (message == WM_NCCREATE) {
        application = static_cast<Application*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        application->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(application));
    } else {
        application = reinterpret_cast<Application*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!application) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return application->handleMessage(message, wParam, lParam);
    } catch (...) {
        showCurrentError(nullptr);
        return 0;
    }
}

LRESULT Application::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = window_;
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
    case activateMainWindowMessage:
        if (GetActiveWindow() == window && !IsIconic(window)) activateMainWindow();
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window_ = nullptr;
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace panyura::window
