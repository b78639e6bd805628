#include "game_button.h"

#include <iterator>
#include <string>

#include "win32_handles.h"

namespace panyura::window {
namespace {

// Window properties: on the form, the focus record and its activity; on each
// button, the system's window procedure that ours passes messages on to.
constexpr wchar_t lastFocusProperty[] = L"panyura.lastFocusedButton";
constexpr wchar_t activeProperty[] = L"panyura.formActive";
constexpr wchar_t systemProcProperty[] = L"panyura.buttonSystemProc";

bool isShown(HWND window) noexcept { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

bool keyHeld(int key) noexcept { return (GetKeyState(key) & 0x8000) != 0; }

int tabIndexOf(HWND button) noexcept
{
    const int index = GetDlgCtrlID(button) - firstButtonId;
    return index >= 0 && index < buttonCount ? index : -1;
}

bool isGameButton(HWND form, HWND window) noexcept
{
    return window && GetParent(window) == form && tabIndexOf(window) >= 0 && GetPropW(window, systemProcProperty);
}

// The first visible button after tab index `from` going in direction `step`
// (+1 or -1), wrapping around; `from` may lie just outside 0..buttonCount-1
// to start at either end. The button at `from` itself comes last.
HWND visibleButtonAfter(HWND form, int from, int step) noexcept
{
    for (int n = 1; n <= buttonCount; ++n) {
        const int index = ((from + step * n) % buttonCount + buttonCount) % buttonCount;
        HWND button = GetDlgItem(form, firstButtonId + index);
        if (button && isShown(button)) return button;
    }
    return nullptr;
}

HWND firstVisibleButton(HWND form) noexcept { return visibleButtonAfter(form, -1, +1); }
HWND lastVisibleButton(HWND form) noexcept { return visibleButtonAfter(form, buttonCount, -1); }

void focusIfAny(HWND button) noexcept
{
    if (button) SetFocus(button);
}

bool formIsActive(HWND form) noexcept { return GetPropW(form, activeProperty) != nullptr; }

// The margin before a length `inner` centred in `outer`: an odd pixel left
// over goes to this side (DT_CENTER would put it after).
int leadingMargin(int outer, int inner) noexcept
{
    const int spare = outer - inner;
    return spare - spare / 2;
}

// Our window procedure for the buttons: the keys the system button lacks,
// double-clicks as second presses, and the focus record. Everything else,
// mouse capture and Space included, is the system button's.
class GameButton {
public:
    static bool attach(HWND button) noexcept
    {
        const auto system = GetWindowLongPtrW(button, GWLP_WNDPROC);
        if (!system || !SetPropW(button, systemProcProperty, reinterpret_cast<HANDLE>(system))) return false;
        SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&windowProc));
        return true;
    }

private:
    static LRESULT CALLBACK windowProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) noexcept
    {
        HWND form = GetParent(button);
        switch (message) {
        case WM_GETDLGCODE:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            if (onKeyDown(button, form, wParam)) return 0;
            break;
        case WM_SYSCHAR:
            // Alt+Space goes on to the form's system menu; any other
            // Alt+character would only beep for want of an access key.
            if (wParam != L' ') return 0;
            break;
        case WM_LBUTTONDBLCLK:
            // The system button answers a second press with BN_DOUBLECLICKED
            // instead of a click; a double-click is two clicks here.
        case WM_LBUTTONDOWN:
            return onPress(button, form, wParam, lParam);
        case WM_LBUTTONUP:
            if (!isShown(button)) return onReleaseWhileHidden(button, form, lParam);
            break;
        case WM_ERASEBKGND:
            return 1;  // drawGameButton fills every pixel
        case WM_SETFOCUS:
            SetPropW(form, lastFocusProperty, button);
            break;
        case WM_KILLFOCUS:
            // Only a move to the form itself (the focused button is hidden)
            // forgets the button; losing the focus to another window, as on
            // deactivation, keeps it for the next activation.
            if (reinterpret_cast<HWND>(wParam) == form) forget(form, button);
            break;
        case WM_WINDOWPOSCHANGED:
            if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) {
                if (GetFocus() == button) SetFocus(form);
                forget(form, button);
            }
            break;
        case WM_NCDESTROY: {
            forget(form, button);
            const WNDPROC system = systemProc(button);
            SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
            RemovePropW(button, systemProcProperty);
            return CallWindowProcW(system, button, message, wParam, lParam);
        }
        default:
            break;
        }
        return CallWindowProcW(systemProc(button), button, message, wParam, lParam);
    }

    static WNDPROC systemProc(HWND button) noexcept
    {
        return reinterpret_cast<WNDPROC>(GetPropW(button, systemProcProperty));
    }

    static void forget(HWND form, HWND button) noexcept
    {
        if (GetPropW(form, lastFocusProperty) == button) RemovePropW(form, lastFocusProperty);
    }

    static bool onKeyDown(HWND button, HWND form, WPARAM key) noexcept
    {
        const int index = tabIndexOf(button);
        switch (key) {
        case VK_RETURN:
            if (!keyHeld(VK_SHIFT) && !keyHeld(VK_CONTROL) && !keyHeld(VK_MENU)) {
                SendMessageW(form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                             reinterpret_cast<LPARAM>(button));
            }
            return true;
        case VK_TAB:
            if (!keyHeld(VK_CONTROL) && !keyHeld(VK_MENU))
                focusIfAny(visibleButtonAfter(form, index, keyHeld(VK_SHIFT) ? -1 : +1));
            return true;
        case VK_RIGHT:
        case VK_DOWN:
            focusIfAny(visibleButtonAfter(form, index, +1));
            return true;
        case VK_LEFT:
        case VK_UP:
            focusIfAny(visibleButtonAfter(form, index, -1));
            return true;
        default:
            return false;
        }
    }

    // A press goes to the button under the pointer. When the message was
    // aimed at this button before a click handler hid it (the second press of
    // a double-click), it goes on to the button now visible at that point.
    static LRESULT onPress(HWND button, HWND form, WPARAM wParam, LPARAM lParam) noexcept
    {
        if (isShown(button)) return CallWindowProcW(systemProc(button), button, WM_LBUTTONDOWN, wParam, lParam);
        POINT at{xOf(lParam), yOf(lParam)};
        MapWindowPoints(button, form, &at, 1);
        HWND target = ChildWindowFromPointEx(form, at, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
        if (target != button && isGameButton(form, target)) sendMouse(target, form, WM_LBUTTONDOWN, wParam, at);
        return 0;
    }

    // A hidden button takes no clicks: its release goes to the button that
    // holds the mouse, if another one does.
    static LRESULT onReleaseWhileHidden(HWND button, HWND form, LPARAM lParam) noexcept
    {
        HWND captured = GetCapture();
        if (captured == button) {
            ReleaseCapture();
        } else if (isGameButton(form, captured)) {
            POINT at{xOf(lParam), yOf(lParam)};
            MapWindowPoints(button, form, &at, 1);
            sendMouse(captured, form, WM_LBUTTONUP, 0, at);
        }
        return 0;
    }

    static void sendMouse(HWND target, HWND form, UINT message, WPARAM wParam, POINT inForm) noexcept
    {
        MapWindowPoints(form, target, &inForm, 1);
        SendMessageW(target, message, wParam, MAKELPARAM(inForm.x, inForm.y));
    }

    static int xOf(LPARAM lParam) noexcept { return static_cast<short>(LOWORD(lParam)); }
    static int yOf(LPARAM lParam) noexcept { return static_cast<short>(HIWORD(lParam)); }
};

}  // namespace

HWND createGameButton(HWND parent, int id, const RECT& rect, std::wstring_view caption, HFONT font, bool visible)
{
    const std::wstring text(caption);
    // WS_CLIPSIBLINGS: yasa_b and yameru_b share a pixel column, which must
    // show the upper one.
    HWND button = CreateWindowExW(0, L"BUTTON", text.c_str(),
                                  WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | BS_OWNERDRAW | (visible ? WS_VISIBLE : 0),
                                  rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                  nullptr);
    if (!button) return nullptr;
    if (!GameButton::attach(button)) {
        DestroyWindow(button);
        return nullptr;
    }
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // A new child window goes below its siblings; the later buttons lie above.
    SetWindowPos(button, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return button;
}

void drawGameButton(const DRAWITEMSTRUCT& item) noexcept
{
    HDC dc = item.hDC;
    HWND form = GetParent(item.hwndItem);
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool hasFocus = (item.itemState & ODS_FOCUS) != 0;
    const bool active = formIsActive(form);
    // The focused look stays on the button that had the focus while the
    // window is inactive (it has lost the real focus then), without the
    // dotted rectangle. ODS_NOFOCUSRECT is ignored on purpose: the focus
    // always shows, also before any key has been pressed.
    const bool outlined = hasFocus || pressed || (!active && lastFocusedButton(form) == item.hwndItem);
    const bool dotted = hasFocus && active;

    RECT face = item.rcItem;
    if (outlined) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&face, -1, -1);
    }
    if (pressed) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&face, -1, -1);
        FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    } else {
        DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE | BF_ADJUST);
    }

    // The captions are a few characters; a longer text would be cut here.
    wchar_t text[64];
    const int length = GetWindowTextW(item.hwndItem, text, static_cast<int>(std::size(text)));
    if (length > 0) {
        auto font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
        win32::ScopedSelect selected(dc, font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text, length, &extent);
        // Centred in the whole button: the frames are the same width on
        // opposite sides, so this is also centred in the face.
        const RECT& r = item.rcItem;
        const int shift = pressed ? 1 : 0;
        const int x = r.left + leadingMargin(r.right - r.left, extent.cx) + shift;
        const int y = r.top + leadingMargin(r.bottom - r.top, extent.cy) + shift;
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        ExtTextOutW(dc, x, y, ETO_CLIPPED, &face, text, static_cast<UINT>(length), nullptr);
        SetTextAlign(dc, oldAlign);
        SetTextColor(dc, oldColour);
        SetBkMode(dc, oldMode);
    }

    if (dotted) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(dc, &focus);
    }
}

bool handleFormKey(HWND form, WPARAM key) noexcept
{
    // With no button focused only Tab acts: to either end of the tab order.
    if (key != VK_TAB || keyHeld(VK_CONTROL) || keyHeld(VK_MENU)) return false;
    HWND target = keyHeld(VK_SHIFT) ? lastVisibleButton(form) : firstVisibleButton(form);
    if (!target) return false;
    SetFocus(target);
    return true;
}

bool handleFormSysChar(HWND, WPARAM character) noexcept { return character != L' '; }

void onFormActivate(HWND form, bool active) noexcept
{
    if (active) {
        SetPropW(form, activeProperty, reinterpret_cast<HANDLE>(1));
    } else {
        RemovePropW(form, activeProperty);
    }
    HWND last = lastFocusedButton(form);
    if (last) InvalidateRect(last, nullptr, FALSE);  // its look follows the activity
    if (!active) return;
    HWND target = last && isShown(last) ? last : firstVisibleButton(form);
    SetFocus(target ? target : form);
}

HWND lastFocusedButton(HWND form) noexcept
{
    auto button = static_cast<HWND>(GetPropW(form, lastFocusProperty));
    return button && IsWindow(button) ? button : nullptr;
}

}  // namespace panyura::window
