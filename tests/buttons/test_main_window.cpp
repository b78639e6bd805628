// The buttons inside the program's own main window, as the program starts it:
// the window's forwarding of activation, keys and drawing, with real input.
#include <doctest.h>

#include <deque>
#include <memory>
#include <string>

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
}
