#pragma once
// The error box: the system's message box with the error icon, showing the
// text of an error that ended a handler.
#include <windows.h>

#include <string>
#include <string_view>

namespace panyura::window {

// The text as the error box shows it: a full stop is appended when the text
// is not empty and its last character has a higher code than '.'.
std::wstring withFullStop(std::wstring_view text);

void showErrorBox(HWND owner, std::wstring_view text);

// Shows the error box for the exception being handled. Call it only from a
// catch block; it never throws.
void showCurrentError(HWND owner) noexcept;

}  // namespace panyura::window
