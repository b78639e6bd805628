#include "error_box.h"

#include "titles.h"

namespace panyura::window {

void showCurrentError(HWND owner) noexcept
{
    // The caption is a literal's view, so it ends in a null.
    static_assert(applicationTitle.data()[applicationTitle.size()] == L'\0');
    try {
        const std::wstring shown = play::errorBoxText();
        MessageBoxW(owner, shown.c_str(), applicationTitle.data(), MB_OK | MB_ICONERROR);
    } catch (...) {
        // Out of memory while building the text: the box itself still comes up.
        MessageBoxW(owner, play::outOfMemoryErrorText, applicationTitle.data(), MB_OK | MB_ICONERROR);
    }
}

}  // namespace panyura::window
