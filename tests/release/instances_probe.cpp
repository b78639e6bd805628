// Watches every running copy of panyura.exe from another process. Commands,
// one a line on stdin, each answered by one JSON line:
//   forms          every main window: its process, place, whether it is the
//                  foreground window, its visible buttons, and the boxes of its process
//   activate PID   brings that process's main window to the foreground
// End of input ends the probe.
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string json(const std::wstring& text)
{
    std::string out = "\"";
    for (wchar_t c : text) {
        if (c == L'"' || c == L'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        }
    }
    return out + "\"";
}

std::string json(const RECT& r)
{
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
           std::to_string(r.bottom - r.top) + "]";
}

std::wstring textOf(HWND window)
{
    wchar_t text[2048] = {};
    GetWindowTextW(window, text, 2048);
    return text;
}

std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

BOOL CALLBACK collect(HWND window, LPARAM windows) noexcept
{
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

std::vector<HWND> topLevel()
{
    std::vector<HWND> windows;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<HWND> childrenOf(HWND parent)
{
    std::vector<HWND> windows;
    EnumChildWindows(parent, collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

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
    const std::vector<HWND> windows = topLevel();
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
        out += std::string(out.empty() ? "" : ",") + "{\"pid\":" + std::to_string(process) +
               ",\"window\":" + json(r) + ",\"visible\":" + (IsWindowVisible(form) ? "true" : "false") +
               ",\"foreground\":" + (form == foreground ? "true" : "false") + ",\"buttons\":[" + buttons +
               "],\"boxes\":" + boxesOf(process, windows) + "}";
    }
    return "{\"forms\":[" + out + "]}";
}

bool activate(DWORD process)
{
    for (HWND form : topLevel())
        if (classOf(form) == L"TForm1" && processOf(form) == process) return SetForegroundWindow(form) != 0;
    return false;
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
            const bool ok = activate(static_cast<DWORD>(std::stoul(command.substr(9))));
            std::cout << "{\"activated\":" << (ok ? "true" : "false") << "}" << std::endl;
        } else {
            std::cout << "{\"error\":\"unknown command\"}" << std::endl;
        }
    }
    return 0;
}
