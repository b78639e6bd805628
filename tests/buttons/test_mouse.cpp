// Clicks and double-clicks with real mouse input (SendInput) on a window
// that plays the game.
#include <doctest.h>

#include <string>
#include <vector>

#include "printing.h"
#include "row_fixture.h"

using namespace buttons_test;

namespace {

// The row begins at 304, so the later test point at y = 302 lies just above it. 25 is also the
// height used inside a button when a message is posted straight to it.
constexpr int rowY = 304 + 25;  // the middle of the button row, in client pixels

// With playsGame set, a handled click also changes which buttons are visible, which the
// double-click cases depend on. Tests that need only the record of clicks use RowFixture as it is.
struct GameForm : RowFixture {
    GameForm() { playsGame = true; }
};

}  // namespace

TEST_SUITE("mouse")
{
    TEST_CASE("a double-click counts as two clicks: the second goes to the button the first one left in its place")
    {
        // state lists the buttons shown beforehand, x is a client column of the form, and clicks
        // is the expected record in order.
        struct Case {
            std::string name;
            std::vector<int> state;
            int x;
            std::vector<int> clicks;
        };
        // At x = 10 the first click hits sikaru_b, which gives way to yasa_b and yameru_b, so the
        // second lands on yasa_b. Columns 151 and 152 pin down where one ends and the other takes
        // over.
        const std::vector<Case> cases = {
            {"on sikaru_b, far left: scold, then be kind", {sikaru_b}, 10, {sikaru_b, yasa_b}},
            {"on sikaru_b, x = 151: yasa_b's last column", {sikaru_b}, 151, {sikaru_b, yasa_b}},
            {"on sikaru_b, x = 152: the shared column goes to yameru_b", {sikaru_b}, 152, {sikaru_b, yameru_b}},
            {"on sikaru_b, far right: scold, then do nothing", {sikaru_b}, 290, {sikaru_b, yameru_b}},
            {"on yasa_b: be kind, then once more", {yameru_b, yasa_b}, 60, {yasa_b, re_b}},
            {"on yameru_b: do nothing, then once more", {yameru_b, yasa_b}, 220, {yameru_b, re_b}},
            {"on re_b: start over, then call", {re_b}, 150, {re_b, start_b}},
            {"on start_b: the second click waits for the arrival, then scolds", {start_b}, 150, {start_b, sikaru_b}},
        };
        GameForm form;
        for (const Case& c : cases) {
            INFO(c.name);
            form.showOnly(c.state);
            // The form is shared by the cases, so the record is emptied after the new buttons are
            // set up.
            form.clicks.clear();
            doubleClick(form.screenPoint(c.x, rowY));
            // The input arrives as messages, so nothing is recorded until they are pumped.
            pump(300);
            CHECK(form.clicks == c.clicks);
            // The second press must be reported as an ordinary click, not as a double-click.
            CHECK(form.doubleClicks.empty());
        }
    }

    TEST_CASE("a double-click on a button that stays visible clicks it twice")
    {
        // As when scolding fails to load its picture and sikaru_b stays.
        GameForm form;
        // The click is still recorded, but the buttons do not change.
        form.picturesFail = true;
        form.showOnly({sikaru_b});
        doubleClick(form.centreOf(sikaru_b));
        pump(300);
        CHECK(form.clicks == std::vector<int>{sikaru_b, sikaru_b});
        CHECK(form.doubleClicks.empty());
    }

    TEST_CASE("clicks and keys made during the arrival wait, and are handled by the buttons shown after it")
    {
        GameForm form;
        std::string what;
        SUBCASE("a click") { what = "click"; }
        SUBCASE("Tab and Enter") { what = "keys"; }
        // Runs inside the arrival that the click below starts, so its input is queued while
        // start_b is still being handled.
        form.duringArrival = [&] {
            if (what == "click") {
                // Aimed at start_b, but sikaru_b is at that point when the click is handled.
                click(form.centreOf(start_b));
            } else {
                pressKeys({VK_TAB});
                pressKeys({VK_RETURN});
            }
        };
        click(form.centreOf(start_b));
        pump(300);
        CHECK(form.clicks == std::vector<int>{start_b, sikaru_b});
        // Shows that the waiting input really scolded, as yameru_b appears only after that.
        CHECK(IsWindowVisible(form.button(yameru_b)));
    }

    TEST_CASE("a press aimed at a button that has since been hidden goes to the button now visible at that point")
    {
        // Queued with the hidden button as its target, as a system that picks
        // the target when the press happens would do.
        struct Case {
            std::string name;
            UINT press;
            int x;
            int expected;
        };
        const std::vector<Case> cases = {
            {"press in the left half", WM_LBUTTONDOWN, 20, yasa_b},
            {"press in the shared column", WM_LBUTTONDOWN, 152, yameru_b},
            {"second press of a double-click in the right half", WM_LBUTTONDBLCLK, 250, yameru_b},
        };
        RowFixture form;
        for (const Case& c : cases) {
            INFO(c.name);
            form.showOnly({yameru_b, yasa_b});
            // Focus starts on the form, so the focus check below proves that the press moved it.
            SetFocus(form.hwnd());
            form.clicks.clear();
            HWND hidden = form.button(sikaru_b);
            // Posting to the window skips the system's choice of a target by position. The
            // coordinates are relative to the hidden button, not to the form.
            PostMessageW(hidden, c.press, MK_LBUTTON, MAKELPARAM(c.x, 25));
            PostMessageW(hidden, WM_LBUTTONUP, 0, MAKELPARAM(c.x, 25));
            pump(60);
            CHECK(form.clicks == std::vector<int>{c.expected});
            CHECK(GetFocus() == form.button(c.expected));
            // A button captures the mouse while it is pressed; the release must give that up.
            CHECK(GetCapture() == nullptr);
        }
    }

    TEST_CASE("clicks beside the buttons do nothing: on the picture, the strip above the row, the empty row")
    {
        RowFixture form;
        form.showOnly({sikaru_b});
        SetFocus(form.button(sikaru_b));
        for (POINT at : {POINT{150, 150}, POINT{150, 302}, POINT{300, 100}}) {
            doubleClick(form.screenPoint(at.x, at.y));
            pump(60);
        }
        // The focused button is hidden here, and the focus is expected on the form at the end.
        form.showOnly({});
        doubleClick(form.screenPoint(150, rowY));
        pump(60);
        CHECK(form.clicks.empty());
        CHECK(GetFocus() == form.hwnd());
    }

    TEST_CASE("right and middle clicks on a button do nothing")
    {
        RowFixture form;
        form.showOnly({sikaru_b});
        // The inputs below carry no movement, so they act wherever the cursor already is.
        SetCursorPos(form.centreOf(sikaru_b).x, form.centreOf(sikaru_b).y);
        for (DWORD down : {DWORD{MOUSEEVENTF_RIGHTDOWN}, DWORD{MOUSEEVENTF_MIDDLEDOWN}}) {
            INPUT inputs[2]{};
            inputs[0].type = inputs[1].type = INPUT_MOUSE;
            inputs[0].mi.dwFlags = down;
            // Each release flag is the bit after its press flag: 0x0008 becomes 0x0010 for the
            // right button, 0x0020 becomes 0x0040 for the middle one.
            inputs[1].mi.dwFlags = down << 1;  // the matching release
            SendInput(2, inputs, sizeof inputs[0]);
            pump(60);
        }
        CHECK(form.clicks.empty());
    }
}
