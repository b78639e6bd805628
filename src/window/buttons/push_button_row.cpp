#include "push_button_row.h"

#include "error_box.h"
#include "game_button.h"
#include "win32_error.h"

#include <windowsx.h>

#include <string>

namespace panyura::window::buttons {
namespace {

// Names the property on each button that holds its row, for our window procedure.
constexpr wchar_t rowProperty[] = L"panyura.buttonRow";

constexpr int buttonCount = static_cast<int>(play::allButtons.size());

std::size_t index(play::Button b) { return static_cast<std::size_t>(b); }

bool keyHeld(int key) noexcept { return (GetKeyState(key) & 0x8000) != 0; }

play::Key keyOf(WPARAM virtualKey) noexcept
{
    switch (virtualKey) {
    case VK_RETURN:
        return play::Key::enter;
    case VK_SPACE:
        return play::Key::space;
    case VK_TAB:
        return play::Key::tab;
    case VK_LEFT:
        return play::Key::left;
    case VK_UP:
        return play::Key::up;
    case VK_RIGHT:
        return play::Key::right;
    case VK_DOWN:
        return play::Key::down;
    case VK_ESCAPE:
        return play::Key::escape;
    default:
        return play::Key::other;
    }
}

play::Modifiers modifiersHeld() noexcept { return {keyHeld(VK_SHIFT), keyHeld(VK_CONTROL), keyHeld(VK_MENU)}; }

// Returns whether the row swallows an Alt+character. Alt+Space goes on to the
// system menu; any other would only beep for want of an access key. Alt+F4
// comes as WM_SYSKEYDOWN and is not touched.
bool swallowsSysChar(WPARAM character) noexcept { return character != L' '; }


bool visibleAtStart(play::Button b) { return b == play::Button::start_b; }

// Returns how many buttons the constructor makes. With Hidden::later, those up
// to the last one visible at start, so that the later ones still lie above the
// earlier ones when they are made.
std::size_t madeAtStart(PushButtonRow::Hidden hidden)
{
    if (hidden == PushButtonRow::Hidden::now) return play::buttonDefinitions.size();
    std::size_t count = 0;
    for (std::size_t i = 0; i < play::buttonDefinitions.size(); ++i)
        if (visibleAtStart(play::buttonDefinitions[i].button)) count = i + 1;
    return count;
}

}  // namespace

PushButtonRow::PushButtonRow(HWND parent, const Places& places, HFONT font, Hidden hidden)
    : parent_(parent), places_(places), font_(font)
{
    try {
        const std::size_t count = madeAtStart(hidden);
        while (made_ < count) createNext();
    } catch (...) {
        destroyButtons();
        throw;
    }
}

bool PushButtonRow::createNext()
{
    if (made_ == play::buttonDefinitions.size()) return false;
    // Why counted first: a button that failed halfway is then not made twice.
    const play::ButtonDefinition& definition = play::buttonDefinitions[made_++];
    create(definition, places_[index(definition.button)], font_);
    return true;
}

PushButtonRow::~PushButtonRow() { destroyButtons(); }

void PushButtonRow::create(const play::ButtonDefinition& definition, const RECT& place, HFONT font)
{
    const std::size_t i = index(definition.button);
    const std::wstring caption(definition.caption);
    const bool visible = visibleAtStart(definition.button);
    // Why WS_CLIPSIBLINGS: yasa_b and yameru_b share a pixel column, which must
    // show the upper one.
    HWND button = CreateWindowExW(0, L"BUTTON", caption.c_str(),
                                  WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | BS_OWNERDRAW | (visible ? WS_VISIBLE : 0),
                                  place.left, place.top, place.right - place.left, place.bottom - place.top, parent_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(firstButtonId + static_cast<int>(i))),
                                  GetModuleHandleW(nullptr), nullptr);
    if (!button) win32::throwLastError();
    buttons_[i] = button;
    if (!SetPropW(button, rowProperty, this)) win32::throwLastError();
    const auto system = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&buttonProc)));
    if (!system) win32::throwLastError();
    systemProcs_[i] = system;
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Why HWND_TOP: a new child window goes below its siblings, and each later
    // button must lie above the earlier ones to take the click where they overlap.
    SetWindowPos(button, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void PushButtonRow::destroyButtons() noexcept
{
    for (HWND& button : buttons_) {
        // WM_NCDESTROY hands a subclassed button back to the system and clears its place.
        if (button) DestroyWindow(button);
        button = nullptr;
    }
}

int PushButtonRow::indexOf(HWND window) const noexcept
{
    if (!window) return -1;
    for (int i = 0; i < buttonCount; ++i)
        if (buttons_[static_cast<std::size_t>(i)] == window) return i;
    return -1;
}

bool PushButtonRow::isShown(HWND window) noexcept { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

void PushButtonRow::show(play::Button b) noexcept { ShowWindow(button(b), SW_SHOWNA); }

void PushButtonRow::hide(play::Button b) noexcept
{
    // The focus moves to the parent when the button is hidden (WM_WINDOWPOSCHANGED).
    ShowWindow(button(b), SW_HIDE);
}

play::VisibleButtons PushButtonRow::visibleButtons() const noexcept
{
    play::VisibleButtons visible{};
    for (std::size_t i = 0; i < visible.size(); ++i) visible[i] = buttons_[i] && isShown(buttons_[i]);
    return visible;
}

std::optional<play::Button> PushButtonRow::focusedButton() const noexcept
{
    const int i = indexOf(GetFocus());
    if (i < 0) return std::nullopt;
    return play::allButtons[static_cast<std::size_t>(i)];
}

PushButtonRow::Answer PushButtonRow::onParentMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const int i = indexOf(reinterpret_cast<HWND>(lParam));
        if (i < 0 || LOWORD(wParam) != firstButtonId + i) return {};
        const auto at = static_cast<std::size_t>(i);
        // Only a visible button is clicked. A hidden one makes no click of its
        // own: BM_CLICK to it does nothing, and mouse input aimed at it (the
        // second press of a double-click) goes on to the visible button under
        // the pointer, whose click this then is (onPress). A click posted in a
        // hidden button's name is dropped here.
        if (HIWORD(wParam) == BN_CLICKED && isShown(buttons_[at])) return {0, play::allButtons[at]};
        return {0, std::nullopt};
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlType != ODT_BUTTON || indexOf(item.hwndItem) < 0) return {};
        draw(item);
        return {TRUE, std::nullopt};
    }
    case WM_ACTIVATE:
        // Why not DefWindowProc: it would put the focus on the parent.
        onActivate(LOWORD(wParam) != WA_INACTIVE);
        return {0, std::nullopt};
    case WM_KEYDOWN:
        // Comes to the parent itself only while no button has the focus.
        if (onKey(std::nullopt, wParam)) return {0, std::nullopt};
        return {};
    case WM_SYSCHAR:
        if (swallowsSysChar(wParam)) return {0, std::nullopt};
        return {};
    default:
        return {};
    }
}

// The focused button's look follows the window's activity.
void PushButtonRow::onActivate(bool active) noexcept
{
    active_ = active;
    if (lastFocused_) InvalidateRect(button(*lastFocused_), nullptr, FALSE);  // no dotted rectangle while inactive
    if (!active) return;
    const std::optional<play::Button> target = play::focusOnActivation(visibleButtons(), lastFocused_);
    SetFocus(target ? button(*target) : parent_);
}

// Carries out what the policy makes of a key going down. A click goes the way
// of every click, as WM_COMMAND to the parent. Returns whether the key was the row's.
bool PushButtonRow::onKey(std::optional<play::Button> focused, WPARAM key)
{
    const play::KeyOutcome outcome = play::keyDown(visibleButtons(), focused, keyOf(key), modifiersHeld());
    if (outcome.focus) SetFocus(button(*outcome.focus));
    if (outcome.click) {
        HWND clicked = button(*outcome.click);
        SendMessageW(parent_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(clicked), BN_CLICKED),
                     reinterpret_cast<LPARAM>(clicked));
    }
    return outcome.handled;
}

void PushButtonRow::draw(const DRAWITEMSTRUCT& item) const noexcept
{
    const play::Button b = play::allButtons[static_cast<std::size_t>(indexOf(item.hwndItem))];
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool hasFocus = (item.itemState & ODS_FOCUS) != 0;
    // ODS_NOFOCUSRECT is ignored on purpose: the focus always shows, also
    // before any key has been pressed.
    const play::ButtonLook look = play::buttonLook(b,
                                                   {hasFocus ? std::optional(b) : std::nullopt, lastFocused_, active_},
                                                   pressed);
    drawGameButton(item, look.outlined, look.focusRectangle);
}

// Our window procedure for the buttons: the keys the system button lacks,
// double-clicks as second presses, and the focus record. Everything else,
// mouse capture and Space included, is the system button's. No exception
// leaves it: one is shown in the error box over the parent.
LRESULT CALLBACK PushButtonRow::buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    auto* row = static_cast<PushButtonRow*>(GetPropW(button, rowProperty));
    const int i = row ? row->indexOf(button) : -1;
    if (i < 0) return DefWindowProcW(button, message, wParam, lParam);
    const auto at = static_cast<std::size_t>(i);
    const WNDPROC system = row->systemProcs_[at];
    try {
        if (const std::optional<LRESULT> answer = row->onButtonMessage(at, message, wParam, lParam)) return *answer;
    } catch (...) {
        base::showCurrentError(GetParent(button));
        return 0;
    }
    return CallWindowProcW(system, button, message, wParam, lParam);
}

std::optional<LRESULT> PushButtonRow::onButtonMessage(std::size_t i, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND button = buttons_[i];
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (onKey(play::allButtons[i], wParam)) return 0;
        break;
    case WM_SYSCHAR:
        if (swallowsSysChar(wParam)) return 0;
        break;
    case BM_CLICK:
        // Comes from automation and other programs. A hidden button takes no
        // click. Why here: the system button makes it a press and a release at
        // (0, 0), which a hidden button would pass on to the button visible there.
        if (!isShown(button)) return 0;
        break;
    case WM_LBUTTONDBLCLK:
        // The system button answers a second press with BN_DOUBLECLICKED
        // instead of a click; a double-click is two clicks here.
    case WM_LBUTTONDOWN:
        return onPress(i, wParam, lParam);
    case WM_LBUTTONUP:
        if (!isShown(button)) return onReleaseWhileHidden(i, lParam);
        break;
    case WM_ERASEBKGND:
        return 1;  // drawGameButton fills every pixel
    case WM_SETFOCUS:
        lastFocused_ = play::allButtons[i];
        break;
    case WM_KILLFOCUS:
        // Forgets the button only when the focus moves to the parent itself
        // (the focused button is hidden). Losing the focus to another window,
        // as on deactivation, keeps it for the next activation.
        if (reinterpret_cast<HWND>(wParam) == parent_) forget(i);
        break;
    case WM_WINDOWPOSCHANGED:
        if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) {
            const std::optional<play::Button> focused = focusedButton();
            if (focused && !play::focusAfterHiding(focused, play::allButtons[i])) SetFocus(parent_);
            forget(i);
        }
        break;
    case WM_NCDESTROY:
        return onDestroyed(i, wParam, lParam);
    default:
        break;
    }
    return std::nullopt;
}

// Sends a press to the button under the pointer. When mouse input was aimed
// at this button before a click handler hid it (the second press of a
// double-click), the press goes on to the button now visible at that point. A
// press sent from another thread is no mouse input and goes nowhere.
LRESULT PushButtonRow::onPress(std::size_t i, WPARAM wParam, LPARAM lParam) noexcept
{
    HWND button = buttons_[i];
    if (isShown(button)) return CallWindowProcW(systemProcs_[i], button, WM_LBUTTONDOWN, wParam, lParam);
    if (InSendMessage()) return 0;
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    MapWindowPoints(button, parent_, &at, 1);
    HWND target = ChildWindowFromPointEx(parent_, at, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
    if (target != button && indexOf(target) >= 0) sendMouse(target, WM_LBUTTONDOWN, wParam, at);
    return 0;
}

// Passes the release of mouse input on to the button that holds the mouse, if
// another one does. Why: a hidden button takes no clicks.
LRESULT PushButtonRow::onReleaseWhileHidden(std::size_t i, LPARAM lParam) noexcept
{
    HWND button = buttons_[i];
    HWND captured = GetCapture();
    if (captured == button) {
        ReleaseCapture();
    } else if (indexOf(captured) >= 0 && !InSendMessage()) {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        MapWindowPoints(button, parent_, &at, 1);
        sendMouse(captured, WM_LBUTTONUP, 0, at);
    }
    return 0;
}

void PushButtonRow::sendMouse(HWND target, UINT message, WPARAM wParam, POINT inParent) const noexcept
{
    MapWindowPoints(parent_, target, &inParent, 1);
    SendMessageW(target, message, wParam, MAKELPARAM(inParent.x, inParent.y));
}

void PushButtonRow::forget(std::size_t i) noexcept
{
    lastFocused_ = play::focusAfterHiding(lastFocused_, play::allButtons[i]);
}

LRESULT PushButtonRow::onDestroyed(std::size_t i, WPARAM wParam, LPARAM lParam) noexcept
{
    HWND button = buttons_[i];
    const WNDPROC system = systemProcs_[i];
    forget(i);
    SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
    RemovePropW(button, rowProperty);
    buttons_[i] = nullptr;
    systemProcs_[i] = nullptr;
    return CallWindowProcW(system, button, WM_NCDESTROY, wParam, lParam);
}

}  // namespace panyura::window::buttons
