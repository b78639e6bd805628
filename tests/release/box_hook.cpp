#include "box_hook.h"

#include <stdexcept>

namespace release_testing {

namespace {

BoxHook* current = nullptr;
constexpr wchar_t dismissedProperty[] = L"release_testing.dismissed";

std::wstring textOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool isDialog(HWND window)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return std::wstring_view(name) == L"#32770";
}

BOOL CALLBACK findErrorIcon(HWND child, LPARAM found) noexcept
{
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (std::wstring_view(name) == L"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == LoadIconW(nullptr, IDI_ERROR)) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BoxHook::BoxHook()
{
    if (current) throw std::logic_error("one box hook at a time");
    hook_ = SetWindowsHookExW(WH_CBT, hookProc, nullptr, GetCurrentThreadId());
    if (!hook_) throw std::runtime_error("SetWindowsHookExW failed");
    current = this;
}

BoxHook::~BoxHook()
{
    UnhookWindowsHookEx(hook_);
    current = nullptr;
}

LRESULT CALLBACK BoxHook::hookProc(int code, WPARAM wParam, LPARAM lParam) noexcept
{
    if (code == HCBT_ACTIVATE && current) current->seen(reinterpret_cast<HWND>(wParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void BoxHook::seen(HWND box) noexcept
{
    // A box is activated again when a box over it goes; count it once.
    if (!isDialog(box) || GetPropW(box, dismissedProperty)) return;
    SetPropW(box, dismissedProperty, reinterpret_cast<HANDLE>(1));
    try {
        BoxSeen seen;
        seen.caption = textOf(box);
        // Both the error box and our message box hold their text in the static 0xFFFF.
        if (HWND text = GetDlgItem(box, 0xFFFF)) seen.text = textOf(text);
        EnumChildWindows(box, findErrorIcon, reinterpret_cast<LPARAM>(&seen.errorIcon));
        seen.owner = GetWindow(box, GW_OWNER);
        ++counts_[seen.text];
        ++total_;
        last_ = std::move(seen);
    } catch (...) {
        // Out of memory while recording: the box is still dismissed.
    }
    // Handled by the box's own modal loop, once it is up.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

}  // namespace release_testing
