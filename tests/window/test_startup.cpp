// Start-up that fails: the program as wWinMain runs it, in this process, with
// the system refusing what the program asks of it.
#include "error_box.h"
#include "program.h"
#include "win32_error.h"
#include "window.h"
#include "window_testing.h"

#include <doctest.h>

using namespace panyura;
using namespace panyura::window;
using namespace window_testing;

namespace {

constexpr DWORD refusal = ERROR_NO_SYSTEM_RESOURCES;

std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Refuses the creation of every button of the main window, as a system out
// of resources would (a CBT hook that answers HCBT_CREATEWND with 1). Other
// buttons, such as the error box's OK, are made as usual.
class RefuseMainWindowButtons {
public:
    RefuseMainWindowButtons() : hook_(SetWindowsHookExW(WH_CBT, hookProc, nullptr, GetCurrentThreadId())) {}
    ~RefuseMainWindowButtons() { UnhookWindowsHookEx(hook_); }
    RefuseMainWindowButtons(const RefuseMainWindowButtons&) = delete;
    RefuseMainWindowButtons& operator=(const RefuseMainWindowButtons&) = delete;
    bool installed() const { return hook_ != nullptr; }

private:
    static LRESULT CALLBACK hookProc(int code, WPARAM wParam, LPARAM lParam) noexcept
    {
        if (code == HCBT_CREATEWND) {
            const CREATESTRUCTW* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs;
            if (create->hwndParent && classOf(create->hwndParent) == L"TForm1" &&
                _wcsicmp(classOf(reinterpret_cast<HWND>(wParam)).c_str(), L"Button") == 0) {
                SetLastError(refusal);
                return 1;
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK hook_;
};

// Presses OK 300 ms after the box came up, from a timer of the box's own
// loop, and notes whether the box was still up then.
bool upWhenPressed = false;
void CALLBACK pressLate(HWND box, UINT, UINT_PTR timer, DWORD) noexcept
{
    KillTimer(box, timer);
    upWhenPressed = IsWindowVisible(box) != FALSE;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// A window kind whose class name is taken before it registers.
class Latecomer : public Window<Latecomer> {
public:
    Latecomer()
    {
        create(GetModuleHandleW(nullptr), 0, L"latecomer", WS_POPUP, 0, 0, 10, 10, nullptr);
    }

private:
    friend class Window<Latecomer>;
    static constexpr wchar_t className[] = L"PanyuraTestLatecomer";
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return DefWindowProcW(handle(), message, wParam, lParam);
    }
};

}  // namespace

TEST_CASE("a button that cannot be created at start-up: the error box stays until dismissed, then the program ends")
{
    int exitCode = 0;
    upWhenPressed = false;
    BoxSeen box;
    {
        RefuseMainWindowButtons refuse;
        REQUIRE(refuse.installed());
        box = watchBox([&] { exitCode = runProgram(GetModuleHandleW(nullptr)); },
                       [](HWND b) { SetTimer(b, 1, 300, pressLate); });
    }
    REQUIRE(box.found);
    CHECK(upWhenPressed);
    CHECK(box.dismissed);
    CHECK(box.caption == L"ぱにゅら");
    CHECK(box.text() == withFullStop(win32::win32ErrorText(refusal)));
    CHECK(exitCode == 1);
    // Nothing of the program is left, and nothing waits to end the next loop.
    CHECK(FindWindowW(L"TForm1", nullptr) == nullptr);
    Pump pump;
    pump();
    CHECK_FALSE(pump.quit);
}

TEST_CASE("a class that cannot be registered: the Win32 error and its text")
{
    WNDCLASSW taken{};
    taken.lpfnWndProc = DefWindowProcW;
    taken.hInstance = GetModuleHandleW(nullptr);
    taken.lpszClassName = L"PanyuraTestLatecomer";
    REQUIRE(RegisterClassW(&taken));
    for (int attempt = 0; attempt < 2; ++attempt) {
        CAPTURE(attempt);  // the failure is kept for every later window of the kind
        try {
            Latecomer latecomer;
            FAIL("the window was created");
        } catch (const win32::Win32Error& error) {
            CHECK(error.code() == ERROR_CLASS_ALREADY_EXISTS);
            CHECK(error.text() == win32::win32ErrorText(ERROR_CLASS_ALREADY_EXISTS));
        }
    }
    UnregisterClassW(L"PanyuraTestLatecomer", GetModuleHandleW(nullptr));
}
