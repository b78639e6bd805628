#include "button_policy.h"

namespace panyura::play {
namespace {

constexpr int buttonCount = static_cast<int>(allButtons.size());

int tabIndex(Button b) { return static_cast<int>(b); }

std::optional<Button> visibleAfter(const VisibleButtons& visible, int from, int step)
{
    return visibleButtonAfter(from, step, [&visible](Button b) { return isVisible(visible, b); });
}

}  // namespace

std::optional<Button> firstVisibleButton(const VisibleButtons& visible) { return visibleAfter(visible, -1, +1); }

std::optional<Button> lastVisibleButton(const VisibleButtons& visible)
{
    return visibleAfter(visible, buttonCount, -1);
}

std::optional<Button> focusOnActivation(const VisibleButtons& visible, std::optional<Button> lastFocused)
{
    if (lastFocused && isVisible(visible, *lastFocused)) return lastFocused;
    return firstVisibleButton(visible);
}

std::optional<Button> focusAfterHiding(std::optional<Button> focused, Button hidden)
{
    if (focused == hidden) return std::nullopt;
    return focused;
}

KeyOutcome keyDown(const VisibleButtons& visible, std::optional<Button> focused, Key key, Modifiers modifiers)
{
    // While the window itself has the focus, only Tab acts: it goes to either end of the tab order.
    if (!focused) {
        if (key != Key::tab || modifiers.ctrl || modifiers.alt) return {};
        const std::optional<Button> end = modifiers.shift ? lastVisibleButton(visible) : firstVisibleButton(visible);
        return {end.has_value(), end, std::nullopt};
    }
    const int from = tabIndex(*focused);
    switch (key) {
    case Key::enter:
        // Why Enter with a modifier stays the button's: so that it clicks nothing else.
        return {true, std::nullopt, modifiers.none() ? focused : std::nullopt};
    case Key::tab:
        // Ctrl+Tab and Alt+Tab belong to no button; they stop here all the same.
        if (modifiers.ctrl || modifiers.alt) return {true, std::nullopt, std::nullopt};
        return {true, visibleAfter(visible, from, modifiers.shift ? -1 : +1), std::nullopt};
    case Key::right:
    case Key::down:
        return {true, visibleAfter(visible, from, +1), std::nullopt};
    case Key::left:
    case Key::up:
        return {true, visibleAfter(visible, from, -1), std::nullopt};
    case Key::space:   // pressed while held, clicked on release: see spaceReleaseClicks
    case Key::escape:  // no button has a cancel role
    case Key::other:
        break;
    }
    return {};
}

bool spaceReleaseClicks(const VisibleButtons& visible, std::optional<Button> focused, Button held)
{
    return focused == held && isVisible(visible, held);
}

ButtonLook buttonLook(Button b, const ButtonFocusState& state, bool pressed)
{
    const bool hasFocus = state.focused == b;
    const bool keptWhileInactive = !state.active && state.lastFocused == b;
    return {hasFocus || pressed || keptWhileInactive, hasFocus && state.active};
}

}  // namespace panyura::play
