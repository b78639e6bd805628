// Watches every running copy of panyura.exe from another process. Commands,
// one a line on stdin, each answered by one JSON line:
//   forms          every main window: its process, place, whether it is the
//                  foreground window, its visible buttons, and the boxes of its process
//   activate PID   brings that process's main window to the foreground
//   settle PID     returns once that main window's thread is in a message loop again
// End of input ends the probe.
#include "window_probe.h"

#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

using test_support::childrenOf;
using test_support::classOf;
using test_support::json;
using test_support::textOf;
using test_support::topLevelWindows;

DWORD processOf(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

std::string boxesOf(DWORD process, const std::vector<HWND>& windows)
{
    std::string out;
    for (HWND w : windows) {
        if (processOf(w) != process || !IsWindowVisible(w) || classOf(w) != L"#32770") continue;
        HWND text = GetDlgItem(w, 0xFFFF);
        out += std::string(out.empty() ? "" : ",") + "{\"caption\":" + json(textOf(w)) +
               ",\"text\":" + json(text ? textOf(text) : L"") + "}";
    }
    return "[" + out + "]";
}

std::string forms()
{
    const std::vector<HWND> windows = topLevelWindows();
    HWND foreground = GetForegroundWindow();
    std::string out;
    for (HWND form : windows) {
        if (classOf(form) != L"TForm1") continue;
        RECT r;
        GetWindowRect(form, &r);
        std::string buttons;
        for (HWND b : childrenOf(form)) {
            if (!IsWindowVisible(b)) continue;
            RECT br;
            GetWindowRect(b, &br);
            buttons += std::string(buttons.empty() ? "" : ",") + "{\"id\":" + std::to_string(GetDlgCtrlID(b)) +
                       ",\"rect\":" + json(br) + "}";
        }
        const DWORD process = processOf(form);
        out += std::string(out.empty() ? "" : ",") + "{\"pid\":" + std::to_string(process) + ",\"window\":" + json(r) +
               ",\"visible\":" + (IsWindowVisible(form) ? "true" : "false") +
               ",\"foreground\":" + (form == foreground ? "true" : "false") + ",\"buttons\":[" + buttons +
               "],\"boxes\":" + boxesOf(process, windows) + "}";
    }
    return "{\"forms\":[" + out + "]}";
}

HWND formOf(DWORD process)
{
    for (HWND form : topLevelWindows())
        if (classOf(form) == L"TForm1" && processOf(form) == process) return form;
    return nullptr;
}

}  // namespace

int main()
{
    std::string command;
    while (std::getline(std::cin, command)) {
        if (!command.empty() && command.back() == '\r') command.pop_back();
        if (command == "forms") {
            std::cout << forms() << std::endl;
        } else if (command.rfind("activate ", 0) == 0) {
            HWND form = formOf(static_cast<DWORD>(std::stoul(command.substr(9))));
            std::cout << "{\"activated\":" << json(form && SetForegroundWindow(form)) << "}" << std::endl;
        } else if (command.rfind("settle ", 0) == 0) {
            const bool ok = test_support::settle(formOf(static_cast<DWORD>(std::stoul(command.substr(7)))));
            std::cout << "{\"settled\":" << json(ok) << "}" << std::endl;
        } else {
            std::cout << "{\"error\":\"unknown command\"}" << std::endl;
        }
    }
    return 0;
}
