#include "error_box.h"

#include "error_text.h"
#include "titles.h"

namespace panyura::window::base {

namespace {

void box(HWND owner, const wchar_t* shown)
{
    // Why data() will do: the caption is a literal's view, so it ends in a null.
    static_assert(applicationTitle.data()[applicationTitle.size()] == L'\0');
    MessageBoxW(owner, shown, applicationTitle.data(), MB_OK | MB_ICONERROR);
}

}  // namespace

void showErrorBox(HWND owner, std::wstring_view text) { box(owner, text::withFullStop(text).c_str()); }

void showCurrentError(HWND owner) noexcept
{
    try {
        box(owner, text::errorBoxText().c_str());
    } catch (...) {
        // Out of memory while building the text: the box itself still comes up.
        box(owner, text::outOfMemoryErrorText);
    }
}

}  // namespace panyura::window::base
