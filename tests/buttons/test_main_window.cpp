// The buttons inside the program's own main window, as the program starts it:
// the window's forwarding of activation, keys and drawing, with real input.
#include <doctest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "application.h"
#include "form.h"
#include "image.h"
#include "row_fixture.h"

using namespace buttons_test;
namespace window = panyura::window;
using panyura::play::Button;

namespace {

// The program's application object and main window, with the game's draws
// from a script.
class ProgramWindow {
public:
    explicit ProgramWindow(std::deque<int> script = {})
    {
        draws_.script = std::move(script);
        HINSTANCE instance = GetModuleHandleW(nullptr);
        application_ = std::make_unique<window::Application>(instance);
        form_ = std::make_unique<window::TForm1>(instance, application_->handle(), draws_);
        application_->setMainWindow(form_->handle());
        application_->showMainWindow(SW_SHOWNORMAL);
        activate(form_->handle());
    }
    ~ProgramWindow()
    {
        form_.reset();
        application_.reset();
        pump(20);
    }
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    HWND handle() const { return form_->handle(); }
    HWND button(Button b) const { return form_->button(b); }
    bool visible(Button b) const { return IsWindowVisible(button(b)) != FALSE; }
    POINT inButton(Button b, int xPercent) const
    {
        RECT r{};
        GetWindowRect(button(b), &r);
        return {r.left + (r.right - r.left) * xPercent / 100, (r.top + r.bottom) / 2};
    }

private:
    ScriptedDraws draws_;
    std::unique_ptr<window::Application> application_;
    std::unique_ptr<window::TForm1> form_;
};

// The program's message box, dismissed with a real Enter by a thread timer,
// which its own loop runs.
bool boxCameUp = false;
void CALLBACK dismissBox(HWND, UINT, UINT_PTR, DWORD)
{
    wchar_t className[16] = {};
    GetClassNameW(GetActiveWindow(), className, 16);
    if (std::wstring(className) != L"#32770") return;
    boxCameUp = true;
    pressKeys({VK_RETURN});
}

// The buttons visible now, as a text such as "yameru_b,yasa_b".
std::string visibleButtons(const ProgramWindow& program)
{
    std::string out;
    for (Button b : panyura::play::allButtons)
        if (program.visible(b)) out += (out.empty() ? "" : ",") + std::string(panyura::play::name(b));
    return out.empty() ? "none" : out;
}

// Clicks the buttons in turn as automation does, each handler run to its end:
// it runs inside the dispatch of the click, so emptying the queue is enough.
void clickInTurn(const ProgramWindow& program, const std::vector<Button>& buttons)
{
    for (Button b : buttons) {
        PostMessageW(program.button(b), BM_CLICK, 0, 0);
        pump(0);
    }
}

bool isBox(HWND window)
{
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    return std::wstring(className) == L"#32770";
}

BOOL CALLBACK addBox(HWND window, LPARAM boxes)
{
    if (IsWindowVisible(window) && isBox(window)) reinterpret_cast<std::vector<HWND>*>(boxes)->push_back(window);
    return TRUE;
}

// The boxes this thread shows.
std::vector<HWND> boxesOfThread()
{
    std::vector<HWND> boxes;
    EnumThreadWindows(GetCurrentThreadId(), addBox, reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

int boxesUp() { return static_cast<int>(boxesOfThread().size()); }

// Runs from a thread timer inside the loop of whatever box is up: once a box
// is up, posts `input` to the window behind it, lets it act for a while,
// then closes every box. Notes the most boxes up at once and the
// game's states seen meanwhile.
struct BoxScript {
    std::function<void()> input;
    std::function<std::string()> state;
    bool posted = false;
    int waited = 0;
    int mostBoxes = 0;
    std::set<std::string> statesSeen;
};
BoxScript* boxScript = nullptr;

void CALLBACK runBoxScript(HWND, UINT, UINT_PTR, DWORD)
{
    const std::vector<HWND> boxes = boxesOfThread();
    if (!boxScript || boxes.empty()) return;
    boxScript->mostBoxes = std::max(boxScript->mostBoxes, static_cast<int>(boxes.size()));
    boxScript->statesSeen.insert(boxScript->state());
    if (!boxScript->posted) {
        boxScript->posted = true;
        boxScript->input();
        return;
    }
    if (++boxScript->waited < 5) return;
    for (HWND box : boxes) PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// A picture of cg/ beside the test program taken away while it lives, so
// that the handler that shows it stops in the error box.
class MissingPicture {
public:
    explicit MissingPicture(const std::wstring& name)
    {
        wchar_t exe[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring folder = exe;
        folder.erase(folder.find_last_of(L'\\') + 1);
        path_ = folder + L"cg\\" + name + L".bmp";
        moved_ = MoveFileExW(path_.c_str(), (path_ + L".away").c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
    }
    ~MissingPicture()
    {
        if (moved_) MoveFileExW((path_ + L".away").c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    MissingPicture(const MissingPicture&) = delete;
    MissingPicture& operator=(const MissingPicture&) = delete;
    bool moved() const { return moved_; }

private:
    std::wstring path_;
    bool moved_ = false;
};

}  // namespace

TEST_SUITE("main window")
{
    TEST_CASE("at start start_b shows the focus; Enter calls; after the arrival Tab focuses sikaru_b")
    {
        ProgramWindow program;
        REQUIRE(GetActiveWindow() == program.handle());
        CHECK(GetFocus() == program.button(Button::start_b));
        CHECK(dottedRing(printButton(program.button(Button::start_b)), 4));
        pressKeys({VK_RETURN});
        pump(400);
        REQUIRE(program.visible(Button::sikaru_b));
        CHECK_FALSE(program.visible(Button::start_b));
        CHECK(GetFocus() == program.handle());
        pressKeys({VK_RETURN});
        pump(60);
        CHECK(program.visible(Button::sikaru_b));
        pressKeys({VK_TAB});
        pump(60);
        CHECK(GetFocus() == program.button(Button::sikaru_b));
    }

    TEST_CASE("in state Arrived, switching to another window and back gives sikaru_b the focus")
    {
        ProgramWindow program;
        click(program.inButton(Button::start_b, 50));
        pump(400);
        REQUIRE(program.visible(Button::sikaru_b));
        {
            OtherWindow other;
            REQUIRE(GetActiveWindow() == other.hwnd());
        }
        REQUIRE(activate(program.handle()));
        CHECK(GetFocus() == program.button(Button::sikaru_b));
    }

    TEST_CASE("a double-click on しかる scolds and answers at once, unless the scold box takes the second click")
    {
        struct Case {
            int percent;  // where in しかる, from its left edge
            bool withMessage;
        };
        for (const Case c : {Case{10, false}, Case{90, false}, Case{10, true}, Case{90, true}}) {
            CAPTURE(c.percent);
            CAPTURE(c.withMessage);
            // A game of its own for each: the first reaction, with or without its message.
            ProgramWindow program({0, c.withMessage ? 0 : 1});
            click(program.inButton(Button::start_b, 50));
            pump(400);
            REQUIRE(program.visible(Button::sikaru_b));
            boxCameUp = false;
            const UINT_PTR timer = SetTimer(nullptr, 0, 100, dismissBox);
            doubleClick(program.inButton(Button::sikaru_b, c.percent));
            pump(500);
            KillTimer(nullptr, timer);
            CHECK(boxCameUp == c.withMessage);
            if (c.withMessage) {
                // The second press reached the window while the box was up: ignored.
                CHECK(program.visible(Button::yameru_b));
                CHECK(program.visible(Button::yasa_b));
                CHECK(GetFocus() == program.button(Button::yameru_b));
            } else {
                CHECK(program.visible(Button::re_b));
                CHECK_FALSE(program.visible(Button::yameru_b));
                CHECK_FALSE(program.visible(Button::yasa_b));
                CHECK(GetFocus() == program.handle());
            }
        }
    }

    TEST_CASE("BM_CLICK, as automation sends it, to a hidden button does nothing in every state")
    {
        struct State {
            std::string name;
            std::vector<Button> clicks;  // from the start
            std::string visible;
        };
        const State states[] = {
            {"Waiting", {}, "start_b"},
            {"Arrived", {Button::start_b}, "sikaru_b"},
            {"Scolded", {Button::start_b, Button::sikaru_b}, "yameru_b,yasa_b"},
            {"Answered", {Button::start_b, Button::sikaru_b, Button::yameru_b}, "re_b"},
        };
        // A box that should not come is closed, and noticed.
        boxCameUp = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 100, dismissBox);
        for (const State& state : states) {
            for (Button hidden : panyura::play::allButtons) {
                // A game of its own for each: every draw is 1, so there is no message and no farewell.
                ProgramWindow program;
                clickInTurn(program, state.clicks);
                REQUIRE(visibleButtons(program) == state.visible);
                if (program.visible(hidden)) continue;
                CAPTURE(state.name);
                CAPTURE(panyura::play::name(hidden));
                clickInTurn(program, {hidden});
                CHECK(visibleButtons(program) == state.visible);
            }
        }
        KillTimer(nullptr, timer);
        CHECK_FALSE(boxCameUp);
    }

    TEST_CASE("while a handler's box is up, clicks posted to the buttons behind it are dropped")
    {
        // Each kind of click in a game of its own: each that got through
        // would move the game on by one handler.
        struct Poke {
            const char* name;
            void (*post)(HWND button);
        };
        const Poke pokes[] = {
            {"BM_CLICK", [](HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }},
            {"Enter",
             [](HWND button) {
                 PostMessageW(button, WM_KEYDOWN, VK_RETURN, 0);
                 PostMessageW(button, WM_KEYUP, VK_RETURN, 0xC0000001);
             }},
            {"a press and its release",
             [](HWND button) {
                 PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
                 PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
             }},
        };
        struct Box {
            const char* name;
            std::deque<int> draws;
            const wchar_t* missingPicture;  // or nullptr
            Button behind;                  // the visible button the clicks are posted to
            int clicks;
            std::string state;  // the game's state all along
        };
        const Box boxes[] = {
            {"the scold message", {0, 0}, nullptr, Button::yameru_b, 1, "yameru_b,yasa_b"},
            // Every scolding draws the first reaction, whose picture is missing.
            {"the error box", std::deque<int>(20, 0), L"naku", Button::sikaru_b, 5, "sikaru_b"},
        };
        for (const Box& box : boxes) {
            for (const Poke& poke : pokes) {
                INFO(box.name << ", " << poke.name);
                std::optional<MissingPicture> missing;
                if (box.missingPicture) {
                    missing.emplace(box.missingPicture);
                    REQUIRE(missing->moved());
                }
                ProgramWindow program(box.draws);
                clickInTurn(program, {Button::start_b});
                REQUIRE(visibleButtons(program) == "sikaru_b");
                BoxScript script;
                script.input = [&] {
                    for (int i = 0; i < box.clicks; ++i) poke.post(program.button(box.behind));
                };
                script.state = [&] { return visibleButtons(program); };
                boxScript = &script;
                const UINT_PTR timer = SetTimer(nullptr, 0, 100, runBoxScript);
                PostMessageW(program.button(Button::sikaru_b), BM_CLICK, 0, 0);
                pump(300);
                for (int i = 0; i < 40 && boxesUp() > 0; ++i) pump(100);
                KillTimer(nullptr, timer);
                boxScript = nullptr;
                CHECK(script.posted);
                CHECK(script.mostBoxes == 1);
                CHECK(script.statesSeen == std::set<std::string>{box.state});
                CHECK(boxesUp() == 0);
                pump(100);
                CHECK(visibleButtons(program) == box.state);
            }
        }
    }
}
