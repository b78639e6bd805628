// Keys and focus against real windows, with real keystrokes (SendInput) to
// the active window.
#include <doctest.h>

#include <string>
#include <vector>

#include "image.h"
#include "printing.h"
#include "row_fixture.h"

using namespace buttons_test;

namespace {

// Below every tab index, so it cannot be mistaken for a button. focusedTab returns it and focusOn
// accepts it, which lets one number describe the focus before and after a key.
constexpr int noButton = -1;  // the form itself has the focus
using Keys = std::vector<WORD>;

// Sends the chord with its modifier first, as in {VK_SHIFT, VK_TAB}, then pumps messages so that
// the form has handled the keys before the caller checks anything.
void press(const Keys& chord)
{
    switch (chord.size()) {
    case 1:
        pressKeys({chord[0]});
        break;
    case 2:
        pressKeys({chord[0], chord[1]});
        break;
    default:
        // FAIL ends the test case at once, so an empty or longer chord cannot pass as a key that
        // did nothing.
        FAIL("chords of one or two keys");
        break;
    }
    pump(50);
}

// Compares window handles, so it sees where the focus really is and not what the row remembers;
// the remembered button is checked through lastFocusedButton.
int focusedTab(const RowFixture& form)
{
    HWND focus = GetFocus();
    if (focus == form.hwnd()) return noButton;
    for (int tab = 0; tab < buttonCount; ++tab)
        if (focus == form.button(tab)) return tab;
    // Kept apart from noButton: GetFocus gives null when no window of this thread has the focus,
    // and a case that expects the form to keep it must fail then.
    return -2;  // somewhere else, or nowhere
}

void focusOn(RowFixture& form, int tab)
{
    SetFocus(tab == noButton ? form.hwnd() : form.button(tab));
    pump(20);
}

// One key press with what it must cause. focusAfter is written out even where the focus stays, and
// sysCommands defaults to empty, so a row that leaves it out demands that no system command
// arrives.
struct KeyCase {
    std::string name;
    int focus;  // before the key
    Keys keys;
    std::vector<int> clicks;
    int focusAfter;
    std::vector<WPARAM> sysCommands = {};
};

// Runs all cases on the same form. Visibility, focus and logs are therefore set up again before
// each key, and a case does not depend on where the previous one left the focus. The visible
// buttons must include every button that a case starts from.
void runKeyCases(RowFixture& form, const std::vector<int>& visible, const std::vector<KeyCase>& cases)
{
    for (const KeyCase& c : cases) {
        INFO(c.name);
        form.showOnly(visible);
        focusOn(form, c.focus);
        // Real keystrokes go to whatever window is active. If the form is not, the keys would land
        // elsewhere and the checks would mean nothing, so the test stops here.
        REQUIRE(GetActiveWindow() == form.hwnd());
        REQUIRE(focusedTab(form) == c.focus);
        // Emptied after the focus has been placed, so that the logs hold only what the key itself
        // causes.
        form.clicks.clear();
        form.sysCommands.clear();
        form.buttonSysCommands.clear();
        press(c.keys);
        CHECK(form.clicks == c.clicks);
        CHECK(focusedTab(form) == c.focusAfter);
        CHECK(form.sysCommands == c.sysCommands);
        // Expected empty in the Alt cases too: their system commands must show up in
        // form.sysCommands and not in the list kept for the buttons.
        CHECK(form.buttonSysCommands.empty());
        CHECK(form.doubleClicks.empty());
    }
}

// Keys that never do anything but what the system does with them.
std::vector<KeyCase> quietKeys(int focus)
{
    // The focus is the same before and after in each row, so the list serves a focused button and
    // noButton alike. Only the last two rows expect a system command.
    return {
        {"Esc", focus, {VK_ESCAPE}, {}, focus},
        {"a letter", focus, {'A'}, {}, focus},
        {"a digit", focus, {'1'}, {}, focus},
        {"Alt with a letter: no access key, and no menu that would beep", focus, {VK_MENU, 'S'}, {}, focus},
        {"Alt+Enter", focus, {VK_MENU, VK_RETURN}, {}, focus},
        {"Alt+Space opens the system menu", focus, {VK_MENU, VK_SPACE}, {}, focus, {SC_KEYMENU}},
        {"Alt+F4 closes", focus, {VK_MENU, VK_F4}, {}, focus, {SC_CLOSE}},
    };
}

// Takes the first list by value, because it is extended and returned. Callers must spell out
// std::vector<KeyCase> before the brace, since a bare braced list cannot be an operand of +.
std::vector<KeyCase> operator+(std::vector<KeyCase> a, const std::vector<KeyCase>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_SUITE("keys")
{
    TEST_CASE("with a button focused: Enter and Space click it, Tab and the arrows move in tab order with wrap-around")
    {
        RowFixture form;
        // Three visible buttons, so that next and previous differ.
        const std::vector<int> visible = {sikaru_b, yameru_b, re_b};
        // Most cases start from the middle button, where forward leads to re_b and backward to
        // sikaru_b, so a reversed direction shows. The wrap cases start from the two ends.
        runKeyCases(form, visible,
                    std::vector<KeyCase>{
                        {"Enter clicks as it goes down", yameru_b, {VK_RETURN}, {yameru_b}, yameru_b},
                        {"Shift+Enter", yameru_b, {VK_SHIFT, VK_RETURN}, {}, yameru_b},
                        {"Ctrl+Enter", yameru_b, {VK_CONTROL, VK_RETURN}, {}, yameru_b},
                        {"Space clicks", yameru_b, {VK_SPACE}, {yameru_b}, yameru_b},
                        {"Tab", yameru_b, {VK_TAB}, {}, re_b},
                        {"Shift+Tab", yameru_b, {VK_SHIFT, VK_TAB}, {}, sikaru_b},
                        {"Ctrl+Tab", yameru_b, {VK_CONTROL, VK_TAB}, {}, yameru_b},
                        {"Right", yameru_b, {VK_RIGHT}, {}, re_b},
                        {"Down", yameru_b, {VK_DOWN}, {}, re_b},
                        {"Left", yameru_b, {VK_LEFT}, {}, sikaru_b},
                        {"Up", yameru_b, {VK_UP}, {}, sikaru_b},
                        {"Tab wraps to the first", re_b, {VK_TAB}, {}, sikaru_b},
                        {"Right wraps to the first", re_b, {VK_RIGHT}, {}, sikaru_b},
                        {"Shift+Tab wraps to the last", sikaru_b, {VK_SHIFT, VK_TAB}, {}, re_b},
                        {"Up wraps to the last", sikaru_b, {VK_UP}, {}, re_b},
                    } + quietKeys(yameru_b));
    }

    TEST_CASE("in state Scolded the keys move between yameru_b and yasa_b, in tab order")
    {
        RowFixture form;
        // With two buttons, next and previous are the same one: Right from yameru_b steps to
        // yasa_b, and Left from yameru_b gets there by wrapping.
        runKeyCases(form, {yameru_b, yasa_b},
                    {
                        {"Tab", yameru_b, {VK_TAB}, {}, yasa_b},
                        {"Tab wraps", yasa_b, {VK_TAB}, {}, yameru_b},
                        {"Right", yameru_b, {VK_RIGHT}, {}, yasa_b},
                        {"Left wraps", yameru_b, {VK_LEFT}, {}, yasa_b},
                        {"Enter", yasa_b, {VK_RETURN}, {yasa_b}, yasa_b},
                    });
    }

    TEST_CASE("a lone visible button keeps the focus on Tab and the arrows")
    {
        RowFixture form;
        // The next button after the only one is itself, so the search has to wrap back to its
        // start and must not drop the focus to the form.
        runKeyCases(form, {sikaru_b},
                    {
                        {"Tab", sikaru_b, {VK_TAB}, {}, sikaru_b},
                        {"Shift+Tab", sikaru_b, {VK_SHIFT, VK_TAB}, {}, sikaru_b},
                        {"Down", sikaru_b, {VK_DOWN}, {}, sikaru_b},
                    });
    }

    TEST_CASE("with no button focused: only Tab and Shift+Tab act, to the first and last visible button")
    {
        RowFixture form;
        // The arrows need a focused button to start from. Tab does not: from the form it enters
        // the row at sikaru_b, and Shift+Tab enters at re_b.
        runKeyCases(form, {sikaru_b, yameru_b, re_b},
                    std::vector<KeyCase>{
                        {"Enter", noButton, {VK_RETURN}, {}, noButton},
                        {"Space", noButton, {VK_SPACE}, {}, noButton},
                        {"Tab", noButton, {VK_TAB}, {}, sikaru_b},
                        {"Shift+Tab", noButton, {VK_SHIFT, VK_TAB}, {}, re_b},
                        {"Ctrl+Tab", noButton, {VK_CONTROL, VK_TAB}, {}, noButton},
                        {"Right", noButton, {VK_RIGHT}, {}, noButton},
                        {"Down", noButton, {VK_DOWN}, {}, noButton},
                        {"Left", noButton, {VK_LEFT}, {}, noButton},
                        {"Up", noButton, {VK_UP}, {}, noButton},
                    } + quietKeys(noButton));
    }

    TEST_CASE("with no button visible no key does anything")
    {
        RowFixture form;
        std::vector<KeyCase> cases;
        // The expectation is the same for every chord, so the cases are built in a loop. The name
        // carries the virtual-key code of the last key: VK_TAB gives "key 9".
        for (const Keys& keys : std::vector<Keys>{{VK_RETURN},
                                                  {VK_SPACE},
                                                  {VK_TAB},
                                                  {VK_SHIFT, VK_TAB},
                                                  {VK_RIGHT},
                                                  {VK_LEFT},
                                                  {VK_UP},
                                                  {VK_DOWN},
                                                  {VK_ESCAPE},
                                                  {'A'},
                                                  {VK_MENU, 'S'}})
            cases.push_back({"key " + std::to_string(keys.back()), noButton, keys, {}, noButton});
        runKeyCases(form, {}, cases);
    }
}

TEST_SUITE("focus")
{
    TEST_CASE("at start start_b has the focus; Enter calls, and after the arrival no button has it")
    {
        RowFixture form;
        // With this set, a click carries the game on: the Enter below has to bring up sikaru_b,
        // not just add an entry to clicks.
        form.playsGame = true;
        // Nothing has moved the focus yet, so this is the focus that the form gives itself when it
        // opens.
        CHECK(focusedTab(form) == start_b);
        CHECK(dottedRing(printButton(form.button(start_b)), 4));
        press({VK_RETURN});
        CHECK(form.clicks == std::vector<int>{start_b});
        CHECK(IsWindowVisible(form.button(sikaru_b)));
        CHECK(focusedTab(form) == noButton);
        CHECK(form.row().lastFocusedButton() == nullptr);
    }

    TEST_CASE("after a click on sikaru_b: Enter does nothing, Tab gives yameru_b, Shift+Tab yasa_b, arrows swap them")
    {
        RowFixture form;
        form.playsGame = true;
        form.showOnly({sikaru_b});
        // doctest runs the test case again from the top for each subcase, with a new form. The
        // string carries the choice past the shared steps to the branch below.
        std::string first;
        SUBCASE("Tab") { first = "tab"; }
        SUBCASE("Shift+Tab") { first = "shift+tab"; }
        click(form.centreOf(sikaru_b));
        pump(60);
        REQUIRE(form.clicks == std::vector<int>{sikaru_b});
        // The press had given sikaru_b the focus, but the click has led to the next state, so the
        // Enter that follows must find no button to click.
        CHECK(focusedTab(form) == noButton);
        press({VK_RETURN});
        CHECK(form.clicks == std::vector<int>{sikaru_b});
        if (first == "tab") {
            // The way through two buttons: Tab enters at yameru_b, Right goes to yasa_b, Right
            // wraps to yameru_b, Left wraps to yasa_b, and Enter clicks that one.
            press({VK_TAB});
            CHECK(focusedTab(form) == yameru_b);
            press({VK_RIGHT});
            CHECK(focusedTab(form) == yasa_b);
            press({VK_RIGHT});
            CHECK(focusedTab(form) == yameru_b);
            press({VK_LEFT});
            CHECK(focusedTab(form) == yasa_b);
            press({VK_RETURN});
            CHECK(form.clicks == std::vector<int>{sikaru_b, yasa_b});
        } else {
            press({VK_SHIFT, VK_TAB});
            CHECK(focusedTab(form) == yasa_b);
            press({VK_UP});
            CHECK(focusedTab(form) == yameru_b);
            press({VK_SPACE});
            CHECK(form.clicks == std::vector<int>{sikaru_b, yameru_b});
        }
        // Both branches end here: either answer leads to re_b, again without giving it the focus.
        CHECK(IsWindowVisible(form.button(re_b)));
        CHECK(focusedTab(form) == noButton);
    }

    TEST_CASE("after the scold message box is dismissed yameru_b has the focus and Enter chooses it; "
              "a click on the window while the box is up does nothing")
    {
        RowFixture form;
        form.playsGame = true;
        form.draws.script = {0, 0};  // the first reaction, with its message
        form.showOnly({sikaru_b});
        focusOn(form, sikaru_b);
        bool boxWasUp = false;
        // Must be set before the Enter, because the box opens and closes inside that press. The
        // lambda only notes what it sees; boxWasUp stays false, and fails the check below, if it
        // never ran.
        form.whileBoxIsUp = [&] {
            boxWasUp = GetActiveWindow() != form.hwnd() && !IsWindowEnabled(form.hwnd());
            click(form.centreOf(yameru_b));
            click(form.centreOf(yasa_b));
        };
        press({VK_RETURN});  // returns once the box has been dismissed by a real Enter
        CHECK(boxWasUp);
        CHECK_FALSE(form.boxTimedOut);
        CHECK(form.clicks == std::vector<int>{sikaru_b});
        // Clicks made behind the box could still be waiting in the queue. Pumping before the
        // second look at clicks gives them the chance to show up.
        pump(60);
        CHECK(form.clicks == std::vector<int>{sikaru_b});
        REQUIRE(GetActiveWindow() == form.hwnd());
        CHECK(focusedTab(form) == yameru_b);
        CHECK(dottedRing(printButton(form.button(yameru_b)), 4));
        press({VK_RETURN});
        CHECK(form.clicks == std::vector<int>{sikaru_b, yameru_b});
    }

    TEST_CASE("in state Arrived, switching to another window and back gives sikaru_b the focus")
    {
        RowFixture form;
        form.playsGame = true;
        press({VK_RETURN});
        REQUIRE(form.clicks == std::vector<int>{start_b});
        CHECK(focusedTab(form) == noButton);
        {
            // The inner block limits the other window's life: it takes the activation here and is
            // gone before the form is activated again.
            OtherWindow other;
            REQUIRE(GetActiveWindow() == other.hwnd());
        }
        REQUIRE(activate(form.hwnd()));
        // The form itself had the focus when it was left, so there is no button to restore and the
        // visible one gets it.
        CHECK(focusedTab(form) == sikaru_b);
    }

    TEST_CASE("switching back restores the button that had the focus, if it is still visible")
    {
        RowFixture form;
        form.showOnly({yameru_b, yasa_b});
        // Two Tabs reach the second button, yasa_b. Restoring it can then be told apart from
        // falling back on the first visible button, yameru_b.
        press({VK_TAB});
        press({VK_TAB});
        REQUIRE(focusedTab(form) == yasa_b);
        std::string meanwhile;
        SUBCASE("nothing changes meanwhile") { meanwhile = "nothing"; }
        SUBCASE("it is hidden meanwhile") { meanwhile = "hidden"; }
        SUBCASE("it is hidden and shown again meanwhile") { meanwhile = "hidden and shown"; }
        SUBCASE("the focus went to the window itself before") { meanwhile = "window focused"; }
        // Has to come before the other window opens, since it is the focus at the moment of
        // leaving that the row remembers.
        if (meanwhile == "window focused") focusOn(form, noButton);
        {
            OtherWindow other;
            CHECK(form.row().lastFocusedButton() == (meanwhile == "window focused" ? nullptr : form.button(yasa_b)));
            if (meanwhile == "hidden" || meanwhile == "hidden and shown") form.hide(yasa_b);
            if (meanwhile == "hidden and shown") form.show(yasa_b);
            pump(20);
        }
        REQUIRE(activate(form.hwnd()));
        // Being visible again is not enough: hiding yasa_b makes the row forget it, so the
        // hidden-and-shown case ends at yameru_b like the other two changes.
        CHECK(focusedTab(form) == (meanwhile == "nothing" ? yasa_b : yameru_b));
    }

    TEST_CASE("with no button visible the window itself keeps the focus on activation")
    {
        RowFixture form;
        form.showOnly({});
        {
            OtherWindow other;
        }
        REQUIRE(activate(form.hwnd()));
        CHECK(focusedTab(form) == noButton);
    }

    TEST_CASE("a mouse press gives a button the focus; showing a button never does")
    {
        RowFixture form;
        form.showOnly({yameru_b});
        focusOn(form, noButton);
        form.show(yasa_b);
        pump(30);
        CHECK(focusedTab(form) == noButton);
        // Press and release are sent apart to show the order: the focus and the remembered button
        // change on the press, the click is logged on the release.
        mouseDown(form.centreOf(yasa_b));
        pump(50);
        CHECK(focusedTab(form) == yasa_b);
        CHECK(form.row().lastFocusedButton() == form.button(yasa_b));
        CHECK(form.clicks.empty());
        mouseUp(form.centreOf(yasa_b));
        pump(50);
        CHECK(form.clicks == std::vector<int>{yasa_b});
    }

    TEST_CASE("a focused button hidden without moving the focus first: the focus goes to the window")
    {
        RowFixture form;
        form.showOnly({sikaru_b, yameru_b});
        focusOn(form, yameru_b);
        // Goes straight to the system instead of through form.hide, so the focus is still on the
        // button when it disappears.
        ShowWindow(form.button(yameru_b), SW_HIDE);
        pump(30);
        CHECK(focusedTab(form) == noButton);
        CHECK(form.row().lastFocusedButton() == nullptr);
        press({VK_RETURN});
        CHECK(form.clicks.empty());
        // Tab from the form enters at the first visible button, which shows that the keys still
        // work after the focused button has vanished.
        press({VK_TAB});
        CHECK(focusedTab(form) == sikaru_b);
    }
}
