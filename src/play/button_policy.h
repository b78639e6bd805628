#pragma once
// What the five buttons decide, the same on every platform: which button
// looks outlined, where the focus goes when the window becomes active or the
// focused button is hidden, and what a key does to the focus or clicks.
// Plain functions over the game's own values; each platform's row carries
// out the answer with its own windows or elements.
#include "play.h"

#include <array>
#include <optional>

namespace panyura::play {

// The keys the row acts on; every other key is `other`.
enum class Key { other, enter, space, tab, left, up, right, down, escape };

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    bool none() const { return !shift && !ctrl && !alt; }
};

// Which buttons are visible, indexed by Button.
using VisibleButtons = std::array<bool, allButtons.size()>;

inline bool isVisible(const VisibleButtons& visible, Button b) { return visible[static_cast<std::size_t>(b)]; }

// Returns the first or the last visible button in tab order, if any is visible.
std::optional<Button> firstVisibleButton(const VisibleButtons& visible);
std::optional<Button> lastVisibleButton(const VisibleButtons& visible);

// Returns the button that gets the focus when the window becomes active: the
// one that had it last, if it is still visible, else the first visible one;
// none (the window itself) when no button is visible.
std::optional<Button> focusOnActivation(const VisibleButtons& visible, std::optional<Button> lastFocused);

// Returns what `focused` (or the record of the last focused button) becomes
// when `hidden` is hidden. A hidden button gives up the focus to the window
// itself and is forgotten as the last focused one, so that an activation
// picks anew.
std::optional<Button> focusAfterHiding(std::optional<Button> focused, Button hidden);

// What a key going down does. `focused` is the button that has the focus,
// none while the window itself has it.
struct KeyOutcome {
    bool handled = false;         // the key is the row's: it goes no further
    std::optional<Button> focus;  // the button the focus moves to, when it moves
    std::optional<Button> click;  // the button clicked as the key goes down
};
KeyOutcome keyDown(const VisibleButtons& visible, std::optional<Button> focused, Key key, Modifiers modifiers);

// Returns whether releasing Space clicks `held`: only when the focus stayed on
// it and it is still visible. Why not in keyDown's answer: Space presses the
// focused button while held and clicks it on release. A platform that has no
// such button of its own asks this.
bool spaceReleaseClicks(const VisibleButtons& visible, std::optional<Button> focused, Button held);

// How a button is drawn.
struct ButtonFocusState {
    std::optional<Button> focused;      // has the keyboard focus now
    std::optional<Button> lastFocused;  // had it last; kept while the window is inactive
    bool active = true;                 // the window is the active one
};
struct ButtonLook {
    bool outlined = false;        // the dark outline of the focused or pressed button
    bool focusRectangle = false;  // the dotted rectangle inside it
};
// Returns how `b` looks. While the window is inactive, the button that had the
// focus keeps the focused look without the dotted rectangle; a pressed button
// is outlined too.
ButtonLook buttonLook(Button b, const ButtonFocusState& state, bool pressed);

}  // namespace panyura::play
