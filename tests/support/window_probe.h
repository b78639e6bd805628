#pragma once
// What the probes of the end-to-end tests use to look at another process's
// windows and report them as JSON lines.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace test_support {

inline std::string json(const std::wstring& text)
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

inline std::string json(const RECT& r)
{
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
           std::to_string(r.bottom - r.top) + "]";
}

inline std::string json(bool b) { return b ? "true" : "false"; }

inline std::wstring textOf(HWND window)
{
    wchar_t text[2048] = {};
    GetWindowTextW(window, text, 2048);
    return text;
}

inline std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

inline BOOL CALLBACK collectWindow(HWND window, LPARAM windows) noexcept
{
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

inline std::vector<HWND> topLevelWindows()
{
    std::vector<HWND> windows;
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Sends the window a message and returns once it has been handled. A thread
// handles messages sent from another only inside a message loop, so this
// returns once a handler running there has gone back to one: the event loop,
// or the loop of a box it opened. False when the window is gone or gave no
// answer in 10 s.
inline bool settle(HWND window)
{
    DWORD_PTR result = 0;
    return window && SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result) != 0;
}

inline std::vector<HWND> childrenOf(HWND parent)
{
    std::vector<HWND> windows;
    EnumChildWindows(parent, collectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

}  // namespace test_support
