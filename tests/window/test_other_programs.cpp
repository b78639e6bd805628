// What other programs do to the windows (bring one to the foreground, hide it,
// restore the program) while a box is up or not: the box stays above the window
// it blocks and keeps the keys, and a hidden main window comes back.
#include "error_box.h"
#include "form.h"
#include "window_testing.h"

#include <doctest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

using namespace panyura;
using namespace panyura::window;
using namespace panyura::window::base;
using namespace window_testing;

namespace {

// Handles whatever reaches this thread but timers: a box watcher's timer must
// not count the time the other program takes.
void pumpAllButTimers()
{
    MSG message;
    auto take = [&](UINT first, UINT last) { return PeekMessageW(&message, nullptr, first, last, PM_REMOVE); };
    while (take(0, WM_TIMER - 1) || take(WM_TIMER + 1, 0xFFFFFFFF)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Runs other_program.exe ACTION HWND and waits for it, answering this
// thread's messages meanwhile, then lets what it caused arrive.
void byOtherProgram(const wchar_t* action, HWND window)
{
    std::wstring command = L"\"" + programFolder() + L"other_program.exe\" " + action + L" " +
                           std::to_wstring(reinterpret_cast<UINT_PTR>(window));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    REQUIRE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
    const win32::KernelHandle process(started.hProcess), thread(started.hThread);
    const DWORD begun = GetTickCount();
    while (MsgWaitForMultipleObjects(1, &started.hProcess, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0 &&
           GetTickCount() - begun < 10000)
        pumpAllButTimers();
    DWORD exitCode = 1;
    GetExitCodeProcess(started.hProcess, &exitCode);
    CHECK(exitCode == 0);
    for (int i = 0; i < 10; ++i) {
        pumpAllButTimers();
        Sleep(20);
    }
    pumpAllButTimers();
}

// Whether `upper` comes before `lower` among the top-level windows, topmost first.
bool isAbove(HWND upper, HWND lower)
{
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == upper) return true;
        if (w == lower) return false;
    }
    return false;
}

void pressEnter()
{
    INPUT keys[2]{};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_RETURN;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

struct BoxKind {
    const char* name;
    std::function<void(ShownForm&)> open;
};

const BoxKind boxKinds[] = {
    {"the message box", [](ShownForm& shown) { shown.form().message(L"ムニョロは泣いた"); }},
    {"the error box", [](ShownForm& shown) { showErrorBox(shown.handle(), L"ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"); }},
};

struct DestroyWindowOnExit {
    void operator()(HWND window) const noexcept { DestroyWindow(window); }
};
using WindowHandle = std::unique_ptr<std::remove_pointer_t<HWND>, DestroyWindowOnExit>;

// Where the box stood once the other programs had acted.
struct AfterActions {
    bool formVisible = false;
    bool boxAbove = false;
    bool boxActive = false;
};

}  // namespace

TEST_CASE("a box stays above the window it blocks and keeps the keys when another program activates a window")
{
    struct Activation {
        const char* name;
        std::vector<const wchar_t*> actions;  // each on the main window (0) or the application window (1)
        std::vector<int> targets;
    };
    const Activation activations[] = {
        {"the main window brought to the foreground", {L"foreground"}, {0}},
        {"the application window brought to the foreground", {L"foreground"}, {1}},
        {"the main window hidden, then the program activated", {L"hide", L"foreground"}, {0, 1}},
        {"the main window hidden, then the program restored", {L"hide", L"restore"}, {0, 1}},
    };
    for (const BoxKind& kind : boxKinds) {
        for (const Activation& activation : activations) {
            INFO(std::string(kind.name), ", ", std::string(activation.name));
            ShownForm shown;
            const HWND windows[] = {shown.handle(), shown.application().handle()};
            AfterActions after;
            const BoxSeen box = watchBox([&] { kind.open(shown); },
                                         [&](HWND b) {
                                             for (std::size_t i = 0; i < activation.actions.size(); ++i)
                                                 byOtherProgram(activation.actions[i], windows[activation.targets[i]]);
                                             after.formVisible = IsWindowVisible(shown.handle()) != 0;
                                             after.boxAbove = isAbove(b, shown.handle());
                                             after.boxActive = GetActiveWindow() == b;
                                             pressEnter();
                                         });
            REQUIRE(box.found);
            CHECK(box.owner == shown.handle());
            CHECK(after.formVisible);
            CHECK(after.boxAbove);
            CHECK(after.boxActive);
            CHECK(box.dismissed);  // by Enter
            CHECK(IsWindowEnabled(shown.handle()));
        }
    }
}

TEST_CASE("a main window hidden by another program comes back when the program is activated or restored")
{
    for (const wchar_t* comeBack : {L"foreground", L"restore"}) {
        INFO(std::string(comeBack[0] == L'f' ? "activated" : "restored"));
        ShownForm shown;
        // Another window is active, as when the user works elsewhere, so
        // nothing activates the program when its window goes.
        const WindowHandle elsewhere(CreateWindowExW(0, L"STATIC", L"elsewhere", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                                     600, 100, 200, 100, nullptr, nullptr, nullptr, nullptr));
        byOtherProgram(L"foreground", elsewhere.get());
        REQUIRE(GetActiveWindow() == elsewhere.get());
        byOtherProgram(L"hide", shown.handle());
        REQUIRE_FALSE(IsWindowVisible(shown.handle()));
        byOtherProgram(comeBack, shown.application().handle());
        CHECK(IsWindowVisible(shown.handle()));
        CHECK(GetActiveWindow() == shown.handle());
    }
}
