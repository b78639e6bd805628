/*
 * Turns a Win32 error code into an exception whose text is built once, in the constructor, by
 * win32ErrorText.
 */
#include "win32_error.h"

#include <iterator>

namespace panyura::win32 {

std::wstring win32ErrorText(DWORD code)
{
    // Why wsprintfW: user32 is linked already; a C++ formatter would add its own code.
    wchar_t head[64];
    // Codes from 0x80000000 up show as negative: 0x80004005 gives -2147467259.
    wsprintfW(head, L"Win32 ｴﾗｰ。ｺｰﾄﾞ: %d.\n", static_cast<int>(code));
    std::wstring text = head;
    wchar_t message[1024] = {};
    // Returns 0 when it finds no message; the text is then the first line alone.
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
