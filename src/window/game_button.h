#pragma once
// The five big buttons: system push buttons (BS_OWNERDRAW) that we draw
// ourselves and that take the keys the system button lacks.
//
// Tab order is the order of the control ids: the form gives its buttons the
// ids firstButtonId + 0 .. firstButtonId + 4 in tab order (start_b, sikaru_b,
// yameru_b, yasa_b, re_b). A click arrives at the parent as WM_COMMAND with
// BN_CLICKED and the button's id, from the mouse, Enter or Space alike.
#include <windows.h>

#include <string_view>

namespace panyura::window {

inline constexpr int firstButtonId = 100;
inline constexpr int buttonCount = 5;

// Creates one button, hidden or visible, with its caption as window text.
HWND createGameButton(HWND parent, int id, const RECT& rect, std::wstring_view caption, HFONT font, bool visible);

// The parent's WM_DRAWITEM for one of its game buttons.
void drawGameButton(const DRAWITEMSTRUCT& item);

// A key that reached the form itself while no button has the focus
// (WM_KEYDOWN on the form). Returns true when it was handled.
bool handleFormKey(HWND form, WPARAM key);

// The form's WM_ACTIVATE: on activation the button that last had the focus
// gets it back, else the first visible one in tab order, else the form; the
// focused button's look follows the window's activity.
void onFormActivate(HWND form, bool active);

}  // namespace panyura::window
