#pragma once
// The error box: the system's message box with the error icon, showing the
// text of an error that ended a handler.
#include <windows.h>

#include <string_view>

namespace panyura::window::base {

// Shows the error box with this text and the full stop rule.
void showErrorBox(HWND owner, std::wstring_view text);

// Shows the error box for the exception being handled. Call it only from a
// catch block; it never throws.
void showCurrentError(HWND owner) noexcept;

}  // namespace panyura::window::base
