#include "error_box.h"

#include "picture.h"
#include "titles.h"
#include "win32_error.h"

#include <exception>
#include <new>

namespace panyura::window {

namespace {

std::wstring fromNarrow(const char* text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 1) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

}  // namespace

void showErrorBox(HWND owner, std::wstring_view text)
{
    const std::wstring shown = withFullStop(text);
    MessageBoxW(owner, shown.c_str(), std::wstring(applicationTitle).c_str(), MB_OK | MB_ICONERROR);
}

void showCurrentError(HWND owner) noexcept
{
    try {
        try {
            throw;
        } catch (const pictures::PictureError& error) {
            showErrorBox(owner, error.text());
        } catch (const win32::Win32Error& error) {
            showErrorBox(owner, error.text());
        } catch (const std::exception& error) {
            showErrorBox(owner, fromNarrow(error.what()));
        } catch (...) {
            showErrorBox(owner, play::unknownErrorText);
        }
    } catch (...) {
        // Out of memory while building the text: the box itself still comes up.
        MessageBoxW(owner, L"メモリが足りません.", L"ぱにゅら", MB_OK | MB_ICONERROR);
    }
}

}  // namespace panyura::window
