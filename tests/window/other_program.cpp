// Another program acting on a window of the test, as a task bar or an
// automation tool would. One action per run:
//   other_program foreground HWND   brings the window to the foreground
//   other_program hide HWND         hides it
//   other_program restore HWND      sends it the Restore command, as the task-bar button does
// HWND is the handle's value in decimal. Exits with 0 when the call succeeded.
#include <windows.h>

#include <cwchar>
#include <string_view>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) return 2;
    const std::wstring_view action = argv[1];
    HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(argv[2], nullptr, 10)));
    if (!IsWindow(window)) return 3;
    if (action == L"foreground") return SetForegroundWindow(window) ? 0 : 1;
    if (action == L"hide") return ShowWindow(window, SW_HIDE), 0;
    if (action == L"restore") return PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0) ? 0 : 1;
    return 2;
}
