// The page's button row: what it adds to the button policy (the mouse press
// and its capture, Space clicking on release) and that it carries out the
// policy's answers. The policy itself has its own table of cases.
#include "page_button_row.h"

#include <doctest.h>

#include <optional>
#include <string>

using namespace panyura;
using play::Button;
using play::Key;

namespace {

// Gives "none" for no button, so that a failed CHECK prints button names and the tables can hold
// plain strings.
std::string text(std::optional<Button> b) { return b ? std::string(play::name(*b)) : "none"; }

// A point inside a button's place, and one on the picture above the row.
constexpr int rowY = 330;
// With yasa_b and yameru_b visible, x = 40 hits yasa_b and x = 260 hits yameru_b. x = 152 lies in
// the places of both, which makes it the point that tests which one is on top.
constexpr int leftHalfX = 40, rightHalfX = 260, sharedColumnX = 152;
constexpr int pictureX = 150, pictureY = 150;

// A row with two visible buttons and no focus: start_b had the focus, and hiding it hands the
// focus to nobody. A test that needs a focused button therefore presses Tab first, which lands on
// yameru_b.
web::PageButtonRow scolded()
{
    web::PageButtonRow row;
    row.setVisible(Button::start_b, false);
    row.setVisible(Button::yameru_b, true);
    row.setVisible(Button::yasa_b, true);
    return row;
}

}  // namespace

TEST_CASE("at start only start_b is visible and has the focus, outlined")
{
    // Nothing is set on this row, so the checks pin down the state the constructor leaves. The
    // scenarios below that start from a plain row rely on it.
    const web::PageButtonRow row;
    CHECK(text(row.focused()) == "start_b");
    CHECK(row.active());
    for (Button b : play::allButtons) {
        INFO(play::name(b));
        CHECK(row.visible(b) == (b == Button::start_b));
        CHECK(row.outlined(b) == (b == Button::start_b));
    }
}

TEST_CASE("the mouse: a press focuses the topmost visible button and looks pressed; the release inside clicks it")
{
    struct Case {
        const char* what;
        int pressX, pressY;
        int moveX, moveY;
        int releaseX, releaseY;
        // Read between the move and the release. In the case dragged out and back in it is "none"
        // although the click still comes: the look follows the pointer, while the press stays with
        // the button until the release.
        std::string pressedAfterMove;
        std::string click;
    };
    // clang-format off
    const Case cases[] = {
        {"press and release on yasa_b",           leftHalfX, rowY,   leftHalfX, rowY,   leftHalfX, rowY,   "yasa_b",   "yasa_b"},
        {"the shared column is yameru_b's",       sharedColumnX, rowY, sharedColumnX, rowY, sharedColumnX, rowY, "yameru_b", "yameru_b"},
        {"dragged out: no click",                 rightHalfX, rowY,  pictureX, pictureY, pictureX, pictureY, "none", "none"},
        {"dragged out and back in: click",        rightHalfX, rowY,  pictureX, pictureY, rightHalfX, rowY,  "none", "yameru_b"},
        {"released on the other button: no click", leftHalfX, rowY,  rightHalfX, rowY,  rightHalfX, rowY,  "none", "none"},
        {"pressed on the picture: nothing",       pictureX, pictureY, leftHalfX, rowY,  leftHalfX, rowY,   "none", "none"},
    };
    // clang-format on
    for (const Case& c : cases) {
        INFO(c.what);
        // A fresh row for each case, so that no press or focus is carried over from the one
        // before.
        web::PageButtonRow row = scolded();
        CHECK(text(row.press(c.pressX, c.pressY)) == "none");  // a press never clicks
        row.move(c.moveX, c.moveY);
        std::string pressed = "none";
        for (Button b : play::allButtons)
            if (row.pressedLook(b)) pressed = play::name(b);
        CHECK(pressed == c.pressedAfterMove);
        CHECK(text(row.release(c.releaseX, c.releaseY)) == c.click);
        // The release ends the press in each case, with or without a click, so no button may go on
        // looking pressed.
        for (Button b : play::allButtons) CHECK_FALSE(row.pressedLook(b));
    }
}

TEST_CASE("the mouse: a held button that is hidden, or a cancelled press, gives no click")
{
    web::PageButtonRow row = scolded();
    row.press(leftHalfX, rowY);
    // Hidden between press and release, with the pointer still on the same spot: the position
    // alone would give a click, so the row has to drop the press when the button goes.
    row.setVisible(Button::yasa_b, false);
    CHECK(text(row.release(leftHalfX, rowY)) == "none");

    // Shown again first, since a press at this point would otherwise find no yasa_b and the check
    // after cancelPress() would prove nothing.
    row.setVisible(Button::yasa_b, true);
    row.press(leftHalfX, rowY);
    row.cancelPress();
    CHECK_FALSE(row.pressedLook(Button::yasa_b));
    CHECK(text(row.release(leftHalfX, rowY)) == "none");
}

TEST_CASE("Space presses the focused button while held and clicks it on release")
{
    SUBCASE("released on the same button")
    {
        web::PageButtonRow row;
        // Space gives no click on the way down, unlike Enter, which clicks in keyDown. The click
        // has to be taken from keyUp.
        CHECK(text(row.keyDown(Key::space, {})) == "none");
        CHECK(row.pressedLook(Button::start_b));
        CHECK(row.outlined(Button::start_b));
        CHECK(text(row.keyUp(Key::space)) == "start_b");
        CHECK_FALSE(row.pressedLook(Button::start_b));
    }
    SUBCASE("the focus moves while it is held: released without a click")
    {
        // The first Tab focuses yameru_b, Space holds it, and the second Tab moves the focus on to
        // yasa_b. The release must click neither: yameru_b has lost the focus and yasa_b was never
        // pressed.
        web::PageButtonRow row = scolded();
        row.keyDown(Key::tab, {});
        row.keyDown(Key::space, {});
        row.keyDown(Key::tab, {});
        CHECK_FALSE(row.pressedLook(Button::yameru_b));
        CHECK(text(row.keyUp(Key::space)) == "none");
    }
    SUBCASE("the button is hidden while it is held")
    {
        web::PageButtonRow row;
        row.keyDown(Key::space, {});
        // Hiding the held button also takes its focus, so the key's release finds nothing to
        // click.
        row.setVisible(Button::start_b, false);
        CHECK(text(row.keyUp(Key::space)) == "none");
    }
    SUBCASE("the window is deactivated while it is held")
    {
        web::PageButtonRow row;
        row.keyDown(Key::space, {});
        // The key's release still reaches the row here, after the deactivation, and must not
        // complete the press that began before it.
        row.deactivate();
        CHECK(text(row.keyUp(Key::space)) == "none");
    }
    SUBCASE("without focus Space does nothing")
    {
        web::PageButtonRow row;
        // Hiding start_b drops the focus and showing sikaru_b does not take it. A button is then
        // visible but none is focused, which is the state this case needs.
        row.setVisible(Button::start_b, false);
        row.setVisible(Button::sikaru_b, true);
        CHECK(text(row.keyDown(Key::space, {})) == "none");
        CHECK_FALSE(row.pressedLook(Button::sikaru_b));
        CHECK(text(row.keyUp(Key::space)) == "none");
    }
}

TEST_CASE("the row carries out the policy: keys move the focus or click, hiding and activation move the focus")
{
    // One row serves the whole test, and each step starts from the state the last one left, so the
    // order of the calls matters.
    web::PageButtonRow row;
    CHECK(text(row.keyDown(Key::enter, {})) == "start_b");
    row.setVisible(Button::start_b, false);  // the handler hides the used button
    row.setVisible(Button::sikaru_b, true);
    CHECK(text(row.focused()) == "none");
    CHECK(text(row.keyDown(Key::enter, {})) == "none");

    row.setVisible(Button::sikaru_b, false);
    row.setVisible(Button::yameru_b, true);
    row.setVisible(Button::yasa_b, true);
    // With the first flag set, Tab from no focus lands on yasa_b, the other end of the order from
    // yameru_b, where a plain Tab lands.
    CHECK(text(row.keyDown(Key::tab, {true, false, false})) == "none");
    CHECK(text(row.focused()) == "yasa_b");
    row.keyDown(Key::right, {});
    CHECK(text(row.focused()) == "yameru_b");

    // Inactive, the last focused button keeps its outline and gets the focus back.
    row.deactivate();
    CHECK_FALSE(row.active());
    CHECK(text(row.focused()) == "none");
    CHECK(row.outlined(Button::yameru_b));
    row.activate();
    CHECK(text(row.focused()) == "yameru_b");

    // Hidden while inactive: the first visible button gets the focus.
    row.deactivate();
    // yameru_b is the button remembered for the next activation. Hiding it now takes away both its
    // outline and its claim to the focus, which leaves yasa_b as the only visible button.
    row.setVisible(Button::yameru_b, false);
    CHECK_FALSE(row.outlined(Button::yameru_b));
    row.activate();
    CHECK(text(row.focused()) == "yasa_b");
}

TEST_CASE("a focus the browser moved by itself is the row's: Enter then clicks that button")
{
    struct Case {
        const char* what;
        // Empty when the focus went to the window itself and not to a button.
        std::optional<Button> movedTo;
        bool active;
        std::string focused;
        std::string enterClicks;
    };
    // clang-format off
    const Case cases[] = {
        {"to a visible button",                Button::yasa_b,  true,  "yasa_b",   "yasa_b"},
        {"to the window",                      std::nullopt,    true,  "none",     "none"},
        {"to a hidden button: no move",        Button::re_b,    true,  "yameru_b", "yameru_b"},
        {"while the window is inactive",       Button::yasa_b,  false, "none",     "none"},
    };
    // clang-format on
    for (const Case& c : cases) {
        INFO(c.what);
        web::PageButtonRow row = scolded();
        row.keyDown(Key::tab, {});  // yameru_b, the first visible in tab order
        // Only after the Tab, so that the inactive row has a last focused button, and a report
        // that focus moved must not make it active again.
        if (!c.active) row.deactivate();
        row.focusMovedTo(c.movedTo);
        CHECK(text(row.focused()) == c.focused);
        // With "none" expected, no button's name matches, so every outline must be off. The
        // inactive case is left out because an inactive row keeps the outline of its last focused
        // button while focused() gives none.
        if (c.active)
            for (Button b : play::allButtons) CHECK(row.outlined(b) == (text(b) == c.focused));
        CHECK(text(row.keyDown(Key::enter, {})) == c.enterClicks);
    }
}
