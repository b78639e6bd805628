#pragma once
// A Win32 call that failed, with the code GetLastError() gave and the text the
// error box shows for it.
#include "user_error.h"

#include <windows.h>

#include <string>

namespace panyura::win32 {

// Returns "Win32 ｴﾗｰ。ｺｰﾄﾞ: %d." and, on a second line, the system's message for the code.
std::wstring win32ErrorText(DWORD code);

// Carries win32ErrorText(code()) as its text().
class Win32Error : public text::UserError {
public:
    explicit Win32Error(DWORD code);
    DWORD code() const noexcept { return code_; }

private:
    DWORD code_;
};

// Throws Win32Error with GetLastError(); call it straight after the call that failed.
[[noreturn]] void throwLastError();

}  // namespace panyura::win32
