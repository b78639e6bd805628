// The button policy that both platforms' rows carry out.
#include "button_policy.h"

#include <doctest.h>

#include <initializer_list>
#include <optional>
#include <string>

using namespace panyura::play;

namespace {

using Focus = std::optional<Button>;
constexpr Focus noButton = std::nullopt;  // the window itself

// Builds a set with one flag per button, indexed by the enum value. The empty braces start every
// flag at false, so an empty list gives a set with nothing visible, and the order of the listed
// buttons has no effect.
VisibleButtons only(std::initializer_list<Button> buttons)
{
    VisibleButtons visible{};
    for (Button b : buttons) visible[static_cast<std::size_t>(b)] = true;
    return visible;
}

// The sets the cases below draw on. Three of them hold a lone button, where a move has nowhere
// else to go; scolded holds two neighbours in tab order, the smallest set in which moving and
// wrapping can be told from staying.
const VisibleButtons waiting = only({Button::start_b});
const VisibleButtons arrived = only({Button::sikaru_b});
const VisibleButtons scolded = only({Button::yameru_b, Button::yasa_b});
const VisibleButtons answered = only({Button::re_b});
const VisibleButtons none = only({});
const VisibleButtons all = only({Button::start_b, Button::sikaru_b, Button::yameru_b, Button::yasa_b, Button::re_b});

// The flags are positional: shift, ctrl, alt.
constexpr Modifiers plain{};
constexpr Modifiers shift{true, false, false};
constexpr Modifiers ctrl{false, true, false};
constexpr Modifiers alt{false, false, true};
constexpr Modifiers ctrlShift{true, true, false};

// Turns a focus into text, so that a failed check prints button names and an empty focus compares
// like any other value.
std::string text(Focus b) { return b ? std::string(name(*b)) : "none"; }

// One key press and its expected outcome. The set is held by reference, which works because the
// sets above are namespace-scope constants that live as long as the table.
struct KeyCase {
    const char* what;
    const VisibleButtons& visible;
    Focus focused;
    Key key;
    Modifiers modifiers;
    // Separate from the two results: Shift+Enter on start_b is handled although it neither moves
    // the focus nor clicks, while Space on the same button is not handled at all.
    bool handled;
    // A move that ends where it began still names its button: Tab on the lone sikaru_b expects
    // sikaru_b here, not noButton.
    Focus focusAfter;  // none: the focus does not move
    Focus click;
};

// Short names keep each case on one line. They are plain Button values and become a Focus holding
// that button when stored in a case.
constexpr Button start_b = Button::start_b, sikaru_b = Button::sikaru_b, yameru_b = Button::yameru_b,
                 yasa_b = Button::yasa_b, re_b = Button::re_b;

// Laid out by hand: one case a line.
// clang-format off
const KeyCase keyCases[] = {
    // Enter clicks the focused button as the key goes down, only without a modifier.
    {"Enter on start_b",                  waiting,  start_b,  Key::enter, plain, true, noButton, start_b},
    {"Enter on yasa_b",                   scolded,  yasa_b,   Key::enter, plain, true, noButton, yasa_b},
    {"Shift+Enter",                       waiting,  start_b,  Key::enter, shift, true, noButton, noButton},
    {"Ctrl+Enter",                        waiting,  start_b,  Key::enter, ctrl,  true, noButton, noButton},
    {"Alt+Enter",                         waiting,  start_b,  Key::enter, alt,   true, noButton, noButton},
    {"Enter without focus",               arrived,  noButton, Key::enter, plain, false, noButton, noButton},

    // Tab and Shift+Tab move in tab order (start_b, sikaru_b, yameru_b, yasa_b, re_b) and wrap.
    {"Tab in Scolded",                    scolded,  yameru_b, Key::tab, plain, true, yasa_b,   noButton},
    {"Tab wraps in Scolded",              scolded,  yasa_b,   Key::tab, plain, true, yameru_b, noButton},
    {"Shift+Tab in Scolded",              scolded,  yameru_b, Key::tab, shift, true, yasa_b,   noButton},
    {"Tab on a lone button stays",        arrived,  sikaru_b, Key::tab, plain, true, sikaru_b, noButton},
    {"Shift+Tab on a lone button stays",  answered, re_b,     Key::tab, shift, true, re_b,     noButton},
    {"Tab from the last wraps to the first", all,   re_b,     Key::tab, plain, true, start_b,  noButton},
    {"Shift+Tab from the first wraps",    all,      start_b,  Key::tab, shift, true, re_b,     noButton},
    {"Ctrl+Tab stops, moves nothing",     scolded,  yameru_b, Key::tab, ctrl,  true, noButton, noButton},
    {"Alt+Tab stops, moves nothing",      scolded,  yameru_b, Key::tab, alt,   true, noButton, noButton},
    {"Ctrl+Shift+Tab stops, moves nothing", scolded, yameru_b, Key::tab, ctrlShift, true, noButton, noButton},

    // The arrows: right and down forward, left and up back, whatever the modifiers.
    {"Right",                             scolded,  yameru_b, Key::right, plain, true, yasa_b,   noButton},
    {"Down",                              all,      sikaru_b, Key::down,  plain, true, yameru_b, noButton},
    {"Left",                              all,      yameru_b, Key::left,  plain, true, sikaru_b, noButton},
    {"Up wraps",                          all,      start_b,  Key::up,    plain, true, re_b,     noButton},
    {"Shift+Right still moves forward",   scolded,  yameru_b, Key::right, shift, true, yasa_b,   noButton},
    {"Ctrl+Left still moves back",        all,      yameru_b, Key::left,  ctrl,  true, sikaru_b, noButton},
    {"Right on a lone button stays",      waiting,  start_b,  Key::right, plain, true, start_b,  noButton},

    // With the focus on the window itself only Tab acts, to either end of the tab order.
    {"Tab without focus: first visible",  scolded,  noButton, Key::tab, plain, true, yameru_b, noButton},
    {"Shift+Tab without focus: last visible", scolded, noButton, Key::tab, shift, true, yasa_b, noButton},
    {"Tab without focus, all visible",    all,      noButton, Key::tab, plain, true, start_b,  noButton},
    {"Shift+Tab without focus, all visible", all,   noButton, Key::tab, shift, true, re_b,     noButton},
    {"Ctrl+Tab without focus",            scolded,  noButton, Key::tab, ctrl,  false, noButton, noButton},
    {"Alt+Tab without focus",             scolded,  noButton, Key::tab, alt,   false, noButton, noButton},
    {"Tab with no button visible",        none,     noButton, Key::tab, plain, false, noButton, noButton},
    {"Right without focus",               scolded,  noButton, Key::right, plain, false, noButton, noButton},
    {"Up without focus",                  scolded,  noButton, Key::up,  plain, false, noButton, noButton},

    // Keys that are not the policy's: Space is the platform button's, Esc and the rest nobody's.
    {"Space",                             waiting,  start_b,  Key::space,  plain, false, noButton, noButton},
    {"Space without focus",               arrived,  noButton, Key::space,  plain, false, noButton, noButton},
    {"Esc",                               scolded,  yasa_b,   Key::escape, plain, false, noButton, noButton},
    {"another key",                       scolded,  yasa_b,   Key::other,  plain, false, noButton, noButton},
    {"Alt with another key",              waiting,  start_b,  Key::other,  alt,   false, noButton, noButton},
};
// clang-format on

}  // namespace

// Each row is a single independent call of keyDown, with no state carried to the next. For
// example, Tab from yasa_b in scolded passes over the hidden re_b, wraps, passes over the hidden
// start_b and sikaru_b, and ends on yameru_b.
TEST_CASE("keys: state x key x modifiers gives the focus move and the click")
{
    for (const KeyCase& c : keyCases) {
        INFO(c.what);
        const KeyOutcome outcome = keyDown(c.visible, c.focused, c.key, c.modifiers);
        // CHECK goes on after a failure, so one run reports a wrong flag, focus and click of the
        // same row together.
        CHECK(outcome.handled == c.handled);
        CHECK(text(outcome.focus) == text(c.focusAfter));
        CHECK(text(outcome.click) == text(c.click));
    }
}

// The button on which Space went down is sikaru_b in every case; the cases vary what is visible
// and focused at the release. The last one keeps the focus on sikaru_b but hides it, which shows
// that an unchanged focus alone is not enough for a click.
TEST_CASE("Space clicks on release only the button that kept the focus and is still visible")
{
    struct Case {
        const char* what;
        const VisibleButtons& visible;
        Focus focused;
        bool clicks;
    };
    const Case cases[] = {
        {"focus stayed", arrived, sikaru_b, true},
        {"focus moved to another button", scolded, yasa_b, false},
        {"focus went to the window", arrived, noButton, false},
        {"the button was hidden", scolded, sikaru_b, false},
    };
    for (const Case& c : cases) {
        INFO(c.what);
        CHECK(spaceReleaseClicks(c.visible, c.focused, sikaru_b) == c.clicks);
    }
}

// The fallback goes by tab order, not by nearness to the old button. In scolded with sikaru_b
// remembered but hidden, the first visible button is yameru_b, so it gets the focus. With nothing
// visible, even a remembered re_b gives an empty focus.
TEST_CASE("activation gives the focus back to the last focused button if visible, else the first visible one")
{
    struct Case {
        const char* what;
        const VisibleButtons& visible;
        Focus lastFocused;
        Focus focus;
    };
    const Case cases[] = {
        {"last focused, still visible", scolded, yasa_b, yasa_b},
        {"last focused, hidden since", scolded, sikaru_b, yameru_b},
        {"none focused before", arrived, noButton, sikaru_b},
        {"none focused, several visible", all, noButton, start_b},
        {"no button visible: the window itself", none, re_b, noButton},
    };
    for (const Case& c : cases) {
        INFO(c.what);
        CHECK(text(focusOnActivation(c.visible, c.lastFocused)) == text(c.focus));
    }
}

// The first argument is the focused button, the second the one being hidden. The focus does not
// pass to a neighbour when its button goes.
TEST_CASE("hiding the focused button leaves the focus on the window; hiding another changes nothing")
{
    CHECK(text(focusAfterHiding(start_b, start_b)) == "none");
    CHECK(text(focusAfterHiding(yasa_b, yameru_b)) == "yasa_b");
    // With the focus already on the window, hiding a button must not give it to one.
    CHECK(text(focusAfterHiding(noButton, re_b)) == "none");
}

// Each case asks for the look of yasa_b, whichever button has the focus.
TEST_CASE("looks: the outline follows the focus, the last focus while inactive, and a press")
{
    struct Case {
        const char* what;
        // In order: the button focused now, the one focused last, and whether the window is
        // active.
        ButtonFocusState state;
        bool pressed;
        bool outlined;
        bool focusRectangle;
    };
    // The second and fourth cases differ only in the active flag: the remembered focus earns an
    // outline while the window is inactive, and none once it is active again. The pressed case has
    // its focus on yameru_b, so yasa_b gets the outline from the press alone and no focus
    // rectangle.
    const Case cases[] = {
        {"focused, active", {yasa_b, yasa_b, true}, false, true, true},
        {"focused before, inactive: outline without dotted rectangle", {noButton, yasa_b, false}, false, true, false},
        {"another focused", {yameru_b, yameru_b, true}, false, false, false},
        {"focused before, active again without focus (it was hidden)", {noButton, yasa_b, true}, false, false, false},
        {"pressed, not focused", {yameru_b, yameru_b, true}, true, true, false},
        {"nothing", {noButton, noButton, true}, false, false, false},
    };
    for (const Case& c : cases) {
        INFO(c.what);
        const ButtonLook look = buttonLook(yasa_b, c.state, c.pressed);
        CHECK(look.outlined == c.outlined);
        CHECK(look.focusRectangle == c.focusRectangle);
    }
}
