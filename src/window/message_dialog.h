#pragma once
// The play cycle's message box: a silent modal dialog of our own (the
// system's message box would play a sound), captioned with the application
// title, with the text and one "OK" button.
#include <windows.h>

#include <string_view>

namespace panyura::window {

// Shows the box owned by `owner` (disabled while it is up) and returns when
// it is dismissed: OK, Enter, Esc, the close box or Alt+F4.
void showMessageDialog(HWND owner, std::wstring_view text);

// Control ids inside the box.
inline constexpr int messageTextId = 0xFFFF;
inline constexpr int messageOkId = IDOK;

}  // namespace panyura::window
