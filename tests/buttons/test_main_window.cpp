// The buttons inside the program's own main window, as the program starts it:
// the window's forwarding of activation, keys and drawing, with real input.
#include <doctest.h>

#include <memory>
#include <string>

#include "application.h"
#include "form.h"
#include "image.h"
#include "test_form.h"

using namespace buttons_test;
namespace window = panyura::window;
using panyura::play::Button;

namespace {

class ProgramWindow {
public:
    ProgramWindow()
    {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        application_ = std::make_unique<window::Application>(instance);
        form_ = std::make_unique<window::TForm1>(instance, application_->handle());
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
        int percent = 0;
        SUBCASE("left half") { percent = 10; }
        SUBCASE("right half") { percent = 90; }
        ProgramWindow program;
        click(program.inButton(Button::start_b, 50));
        pump(400);
        REQUIRE(program.visible(Button::sikaru_b));
        boxCameUp = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 100, dismissBox);
        doubleClick(program.inButton(Button::sikaru_b, percent));
        pump(500);
        KillTimer(nullptr, timer);
        if (boxCameUp) {
            // The second press reached the window while the box was up: ignored.
            MESSAGE("the scold box came up");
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
