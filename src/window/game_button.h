#pragma once
// The five big buttons: system push buttons (BS_OWNERDRAW) that we draw
// ourselves and that take the keys the system button lacks. They stay real
// BUTTON windows with their captions as window text, so screen readers see
// push buttons, and the system keeps their mouse capture and Space handling.
//
// Tab order is the order of the control ids: the form gives its buttons the
// ids firstButtonId + 0 .. firstButtonId + 4 in tab order (start_b, sikaru_b,
// yameru_b, yasa_b, re_b). A click arrives at the parent as WM_COMMAND with
// BN_CLICKED and the button's id, from the mouse, Enter or Space alike; a
// double-click arrives as two clicks, never as BN_DOUBLECLICKED.
//
// The form's part:
//   WM_DRAWITEM          drawGameButton
//   WM_ACTIVATE          onFormActivate(form, LOWORD(wParam) != WA_INACTIVE),
//                        return 0 without DefWindowProc (which would put the
//                        focus on the form)
//   WM_KEYDOWN           handleFormKey (keys that reach the form itself, i.e.
//                        while no button has the focus)
//   WM_SYSCHAR           handleFormSysChar; when it returns true, return 0
//                        without DefWindowProc (which would beep)
//   hiding the focused button: SetFocus(form) first.
// The record of the last focused button and of the form's activity are kept
// as window properties of the form; nothing here is global.
#include <windows.h>

#include <string_view>

namespace panyura::window {

inline constexpr int firstButtonId = 100;
inline constexpr int buttonCount = 5;

// Creates one button, hidden or visible, with its caption as window text,
// above the buttons created before it (create them in stacking order, the
// topmost last). Returns nullptr when the system cannot create it.
HWND createGameButton(HWND parent, int id, const RECT& rect, std::wstring_view caption, HFONT font, bool visible);

// The parent's WM_DRAWITEM for one of its game buttons.
void drawGameButton(const DRAWITEMSTRUCT& item) noexcept;

// A key that reached the form itself while no button has the focus
// (WM_KEYDOWN on the form). Returns true when it was handled.
bool handleFormKey(HWND form, WPARAM key) noexcept;

// A WM_SYSCHAR that reached the form itself. Returns true when it is to be
// swallowed: every Alt+character except Alt+Space, which opens the system
// menu. Alt+F4 comes as WM_SYSKEYDOWN and is not touched.
bool handleFormSysChar(HWND form, WPARAM character) noexcept;

// The form's WM_ACTIVATE: on activation the button that last had the focus
// gets it back if it is still visible, else the first visible one in tab
// order, else the form; the focused button's look follows the window's
// activity (no dotted rectangle while inactive).
void onFormActivate(HWND form, bool active) noexcept;

// The button that has the focus, or had it when the form was deactivated;
// nullptr once the focus has gone from it to the form itself or it was hidden.
HWND lastFocusedButton(HWND form) noexcept;

}  // namespace panyura::window
