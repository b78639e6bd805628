#pragma once
// A Win32 call that failed, with the code GetLastError() gave and the text the
// error box shows for it.
#include <windows.h>

#include <stdexcept>
#include <string>

namespace panyura::win32 {

// "Win32 ｴﾗｰ。ｺｰﾄﾞ: %d." and, on a second line, the system's message for the code.
std::wstring win32ErrorText(DWORD code);

class Win32Error : public std::runtime_error {
public:
    explicit Win32Error(DWORD code);
    DWORD code() const noexcept { return code_; }
    // The error box's text (before its full stop is added).
    const std::wstring& text() const noexcept { return text_; }

private:
    DWORD code_;
    std::wstring text_;
};

// Throws Win32Error with GetLastError(); call it straight after the call that failed.
[[noreturn]] void throwLastError();

}  // namespace panyura::win32
