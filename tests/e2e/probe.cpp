// Reads the state of a running panyura.exe from another process, the way a
// screen reader or an automation tool would. Commands, one a line on stdin,
// each answered by one JSON line:
//   state                      the windows, buttons and boxes of the program
//   restore, minimize          the task-bar button's commands, sent to the owner window
//   close                      asks the main window to close (WM_CLOSE)
//   settle                     returns once every main window's thread is in a message loop
//                              again: a handler that opens a box has opened it
//   launch SHOW PATH           starts PATH with that show request (STARTUPINFO)
//   wait                       waits for the launched program and gives its exit code
// End of input ends the probe.
#include "text.h"
#include "win32_handles.h"
#include "window_probe.h"

#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

using test_support::childrenOf;
using test_support::classOf;
using test_support::json;
using test_support::textOf;

// Whether the process has loaded the DLL of that name.
bool hasLoaded(DWORD process, const wchar_t* dll)
{
    // This call reports failure with INVALID_HANDLE_VALUE rather than null, so the result is
    // tested before the handle object takes it.
    HANDLE taken = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
    if (taken == INVALID_HANDLE_VALUE) return false;
    const panyura::win32::KernelHandle snapshot(taken);
    MODULEENTRY32W module{};
    // Module32FirstW fails unless the size is set first.
    module.dwSize = sizeof module;
    // Module names are compared without regard to case, since Windows treats file names that way.
    for (BOOL more = Module32FirstW(snapshot.get(), &module); more; more = Module32NextW(snapshot.get(), &module))
        if (lstrcmpiW(module.szModule, dll) == 0) return true;
    return false;
}

// Builds the JSON by hand: owner, form, taskbar, boxes. A missing window becomes null and a
// missing list stays empty, so the keys are present in every answer. The windows are read one
// after another while the program runs, so a caller that wants a steady picture should send settle
// first.
std::string state()
{
    HWND form = FindWindowW(L"TForm1", nullptr);
    HWND owner = FindWindowW(L"PanyuraApplication", nullptr);
    std::string out = "{";
    out += "\"owner\":";
    if (owner) {
        DWORD process = 0;
        GetWindowThreadProcessId(owner, &process);
        out += "{\"title\":" + json(textOf(owner)) + ",\"iconic\":" + json(IsIconic(owner) != 0) +
               ",\"timerLibrary\":" + json(hasLoaded(process, L"winmm.dll")) +
               ",\"visible\":" + json(IsWindowVisible(owner) != 0) + "}";
    } else {
        out += "null";
    }
    out += ",\"form\":";
    if (form) {
        RECT window, client;
        GetWindowRect(form, &window);
        GetClientRect(form, &client);
        // GetClientRect starts at 0,0; mapping to a null window turns both corners into screen
        // coordinates. A 300 x 350 client area whose corner is at 100,80 becomes 100,80,400,430,
        // comparable with the other rectangles.
        MapWindowPoints(form, nullptr, reinterpret_cast<POINT*>(&client), 2);
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        // Active window and focus belong to the thread that owns the windows. GetFocus called here
        // would answer for the probe's own thread.
        GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &gui);
        out += "{\"caption\":" + json(textOf(form)) + ",\"visible\":" + json(IsWindowVisible(form) != 0) +
               ",\"enabled\":" + json(IsWindowEnabled(form) != 0) + ",\"zoomed\":" + json(IsZoomed(form) != 0) +
               ",\"active\":" + json(gui.hwndActive == form) + ",\"window\":" + json(window) +
               ",\"client\":" + json(client) + ",\"buttons\":[";
        bool first = true;
        // No visibility filter here, unlike the boxes below: a hidden button is listed with
        // visible false, so a test can tell hidden from absent.
        for (HWND b : childrenOf(form)) {
            RECT r;
            GetWindowRect(b, &r);
            out += std::string(first ? "" : ",") + "{\"id\":" + std::to_string(GetDlgCtrlID(b)) +
                   ",\"text\":" + json(textOf(b)) + ",\"visible\":" + json(IsWindowVisible(b) != 0) +
                   ",\"focused\":" + json(gui.hwndFocus == b) + ",\"rect\":" + json(r) + "}";
            first = false;
        }
        out += "]}";
    } else {
        out += "null";
    }
    // The task bar's buttons, when the desktop has one.
    out += ",\"taskbar\":[";
    if (HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr)) {
        bool first = true;
        for (HWND b : childrenOf(tray)) {
            if (!IsWindowVisible(b) || classOf(b) != L"Button") continue;
            RECT r;
            GetWindowRect(b, &r);
            out += std::string(first ? "" : ",") + "{\"text\":" + json(textOf(b)) + ",\"rect\":" + json(r) + "}";
            first = false;
        }
    }
    out += "]";
    // The boxes: visible dialogs of the program's process.
    out += ",\"boxes\":[";
    // Stays 0 when there is no owner window, and the loop then skips every window, leaving the
    // list of boxes empty.
    DWORD process = 0;
    if (owner) GetWindowThreadProcessId(owner, &process);
    const std::vector<HWND> windows = test_support::topLevelWindows();
    bool first = true;
    for (HWND w : windows) {
        DWORD p = 0;
        GetWindowThreadProcessId(w, &p);
        // #32770 is the window class Windows gives its dialogs, message boxes included. The
        // process test keeps out dialogs of other programs.
        if (!process || p != process || !IsWindowVisible(w) || classOf(w) != L"#32770") continue;
        RECT r;
        GetWindowRect(w, &r);
        std::wstring text;
        bool icon = false;
        std::string buttons;
        for (HWND c : childrenOf(w)) {
            const std::wstring cls = classOf(c);
            const LONG style = GetWindowLongW(c, GWL_STYLE);
            // Looks at the control's own style bit; IsWindowVisible would also depend on its
            // parents.
            if (!(style & WS_VISIBLE)) continue;
            // The static's type sits in the low style bits, hence the mask. Icons are sorted out
            // first, so that the text below comes from the first other static that has any.
            if (cls == L"Static" && (style & SS_TYPEMASK) == SS_ICON)
                icon = true;
            else if (cls == L"Static" && text.empty())
                text = textOf(c);
            else if (cls == L"Button") {
                RECT br;
                GetWindowRect(c, &br);
                buttons += std::string(buttons.empty() ? "" : ",") + "{\"text\":" + json(textOf(c)) +
                           ",\"rect\":" + json(br) + "}";
            }
        }
        out += std::string(first ? "" : ",") + "{\"caption\":" + json(textOf(w)) + ",\"text\":" + json(text) +
               ",\"icon\":" + json(icon) + ",\"rect\":" + json(r) + ",\"buttons\":[" + buttons + "]}";
        first = false;
    }
    out += "]}";
    return out;
}

}  // namespace

// Each command gets one line in reply, and std::endl flushes it, so that a caller waiting on a
// pipe is not left hanging. The launched process is kept across commands because wait comes on a
// later line than launch.
int main()
{
    panyura::win32::KernelHandle launched;
    std::string command;
    while (std::getline(std::cin, command)) {
        // A line ended with CR LF may keep its CR, and no command would match then.
        if (!command.empty() && command.back() == '\r') command.pop_back();
        // Looked up anew for each command, as the program may start or end between two of them.
        HWND owner = FindWindowW(L"PanyuraApplication", nullptr);
        if (command == "state") {
            std::cout << state() << std::endl;
        } else if (command == "restore" || command == "minimize") {
            // Posted, so the probe does not wait for the program to act. The reply is the same
            // when there is no owner window.
            if (owner) PostMessageW(owner, WM_SYSCOMMAND, command == "restore" ? SC_RESTORE : SC_MINIMIZE, 0);
            std::cout << "{}" << std::endl;
        } else if (command == "close") {
            if (HWND form = FindWindowW(L"TForm1", nullptr)) PostMessageW(form, WM_CLOSE, 0, 0);
            std::cout << "{}" << std::endl;
        } else if (command == "settle") {
            // Remains false when no main window exists.
            bool settled = false;
            for (HWND w : test_support::topLevelWindows())
                if (classOf(w) == L"TForm1") settled = test_support::settle(w);
            std::cout << "{\"settled\":" << json(settled) << "}" << std::endl;
        } else if (command.rfind("launch ", 0) == 0) {
            // "launch " is 7 characters long. In "launch 3 C:\a b\x.exe" the next space is at 8,
            // so the show value is 3 and the path is everything from 9 on, spaces included.
            const std::size_t space = command.find(' ', 7);
            const int show = std::stoi(command.substr(7, space - 7));
            const std::string path = command.substr(space + 1);
            // The quotes keep a path with spaces in one piece. The string is not const because
            // CreateProcessW may write into the command line it is given.
            std::wstring commandLine = L"\"" + panyura::text::fromUtf8(path) + L"\"";
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            // Without this flag wShowWindow is ignored.
            startup.dwFlags = STARTF_USESHOWWINDOW;
            startup.wShowWindow = static_cast<WORD>(show);
            PROCESS_INFORMATION started{};
            const bool ok = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                           &startup, &started);
            // Takes the place of the process from an earlier launch, so wait refers to the latest
            // one.
            launched.reset(started.hProcess);
            const panyura::win32::KernelHandle thread(started.hThread);
            std::cout << "{\"launched\":" << json(ok) << "}" << std::endl;
        } else if (command == "wait") {
            // 259 is the code Windows reports for a process that is still running. It is the
            // answer when nothing was launched or when 15 seconds pass without an end.
            DWORD code = 259;
            if (launched && WaitForSingleObject(launched.get(), 15000) == WAIT_OBJECT_0)
                GetExitCodeProcess(launched.get(), &code);
            std::cout << "{\"exitCode\":" << code << "}" << std::endl;
        } else {
            std::cout << "{\"error\":\"unknown command\"}" << std::endl;
        }
    }
    return 0;
}
