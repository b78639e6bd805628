#include "win32_error.h"

#include <iterator>

namespace panyura::win32 {

std::wstring win32ErrorText(DWORD code)
{
    std::wstring text = L"Win32 ｴﾗｰ。ｺｰﾄﾞ: " + std::to_wstring(static_cast<std::int32_t>(code)) + L".\n";
    wchar_t message[1024] = {};
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, message,
                                  static_cast<DWORD>(std::size(message)), nullptr);
    while (length > 0 && (message[length - 1] == L'\r' || message[length - 1] == L'\n' || message[length - 1] == L' '))
        --length;
    text.append(message, length);
    return text;
}

Win32Error::Win32Error(DWORD code) : UserError(win32ErrorText(code), "Win32 error"), code_(code) {}

void throwLastError() { throw Win32Error(GetLastError()); }

}  // namespace panyura::win32
