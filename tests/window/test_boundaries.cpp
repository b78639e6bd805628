// Failures at the Win32 boundary, in this process: start-up as wWinMain runs
// it while the system refuses the buttons, a class that cannot be registered,
// a button row that cannot be made whole, and an error that escapes a window's
// handleMessage.
#include "error_box.h"
#include "error_text.h"
#include "picture.h"
#include "program.h"
#include "push_button_row.h"
#include "win32_error.h"
#include "window.h"
#include "window_testing.h"

#include <doctest.h>

using namespace panyura;
using namespace panyura::window;
using namespace panyura::window::base;
using namespace panyura::window::buttons;
using panyura::window::program::runProgram;
using namespace window_testing;

namespace {

constexpr DWORD refusal = ERROR_NO_SYSTEM_RESOURCES;

std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Refuses the creation of buttons whose parent is of class `parentClass`,
// from the `first`-th one on (counted from 1), as a system out of resources
// would: a CBT hook that answers HCBT_CREATEWND with 1. Other buttons, such as
// the error box's OK, are made as usual.
class RefuseButtons {
public:
    RefuseButtons(std::wstring parentClass, int first) : parentClass_(std::move(parentClass)), first_(first)
    {
        current = this;
        hook_ = SetWindowsHookExW(WH_CBT, hookProc, nullptr, GetCurrentThreadId());
    }
    ~RefuseButtons()
    {
        UnhookWindowsHookEx(hook_);
        current = nullptr;
    }
    RefuseButtons(const RefuseButtons&) = delete;
    RefuseButtons& operator=(const RefuseButtons&) = delete;
    bool installed() const { return hook_ != nullptr; }

private:
    static LRESULT CALLBACK hookProc(int code, WPARAM wParam, LPARAM lParam) noexcept
    {
        if (code == HCBT_CREATEWND && current) {
            const CREATESTRUCTW* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs;
            if (create->hwndParent && classOf(create->hwndParent) == current->parentClass_ &&
                _wcsicmp(classOf(reinterpret_cast<HWND>(wParam)).c_str(), L"Button") == 0 &&
                ++current->seen_ >= current->first_) {
                SetLastError(refusal);
                return 1;
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline RefuseButtons* current = nullptr;
    std::wstring parentClass_;
    int first_;
    int seen_ = 0;
    HHOOK hook_ = nullptr;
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
    Latecomer() { create(GetModuleHandleW(nullptr), 0, L"latecomer", WS_POPUP, 0, 0, 10, 10, nullptr); }

private:
    friend class Window<Latecomer>;
    static constexpr wchar_t className[] = L"PanyuraTestLatecomer";
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return DefWindowProcW(handle(), message, wParam, lParam);
    }
};

// A window kind whose handleMessage throws on a message of its own.
constexpr UINT throwMessage = WM_APP + 7;
class Thrower : public Window<Thrower> {
public:
    Thrower() { create(GetModuleHandleW(nullptr), 0, L"thrower", WS_POPUP, 0, 0, 10, 10, nullptr); }

private:
    friend class Window<Thrower>;
    static constexpr wchar_t className[] = L"PanyuraTestThrower";
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == throwMessage) throw pictures::PictureError(L"ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です");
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
        RefuseButtons refuse(L"TForm1", 1);
        REQUIRE(refuse.installed());
        box = watchBox([&] { exitCode = runProgram(GetModuleHandleW(nullptr)); },
                       [](HWND b) { SetTimer(b, 1, 300, pressLate); });
    }
    REQUIRE(box.found);
    CHECK(upWhenPressed);
    CHECK(box.dismissed);
    CHECK(box.caption == L"ぱにゅら");
    CHECK(box.text() == text::withFullStop(win32::win32ErrorText(refusal)));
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

TEST_CASE("an error that escapes a window's handleMessage is shown in the error box over it and goes no further")
{
    Thrower thrower;
    REQUIRE(thrower.handle());
    LRESULT result = -1;
    const BoxSeen box = watchBox([&] { result = SendMessageW(thrower.handle(), throwMessage, 0, 0); },
                                 [](HWND b) { PostMessageW(b, WM_COMMAND, IDOK, 0); });
    REQUIRE(box.found);
    CHECK(box.dismissed);
    CHECK(box.owner == thrower.handle());
    CHECK(box.text() == L"ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.");
    CHECK(result == 0);
    CHECK(IsWindow(thrower.handle()));
}

TEST_CASE("a row that cannot make all its buttons throws the Win32 error and leaves none behind")
{
    HWND parent = CreateWindowExW(0, L"Static", L"parent", WS_POPUP, 0, 0, 301, 355, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    REQUIRE(parent);
    PushButtonRow::Places places{};
    for (RECT& place : places) place = {0, 304, 301, 355};
    for (int refused = 1; refused <= static_cast<int>(play::allButtons.size()); ++refused) {
        CAPTURE(refused);
        RefuseButtons refuse(L"Static", refused);
        REQUIRE(refuse.installed());
        try {
            PushButtonRow row(parent, places, nullptr);
            FAIL("the row was made");
        } catch (const win32::Win32Error& error) {
            CHECK(error.code() == refusal);
        }
        CHECK(GetWindow(parent, GW_CHILD) == nullptr);
    }
    DestroyWindow(parent);
}
