#pragma once
// The five buttons of the page as the Windows program's buttons behave: which
// are visible, which has the keyboard focus, which looks pressed, and which
// one a press, a release or a key acts on. Portable: the page feeds it input
// in the order it came and draws what it says.
#include "form_definition.h"

#include <array>
#include <optional>

namespace panyura::web {

// Numbered as page.js numbers them.
enum class Key { other, enter, space, tab, left, up, right, down, escape };

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

class ButtonRow {
public:
    ButtonRow();

    bool visible(play::Button b) const { return visible_[index(b)]; }
    // Takes effect at once for input; the page draws it at the next paint.
    void setVisible(play::Button b, bool shown);

    // The button a click at this client point goes to: the topmost visible one.
    std::optional<play::Button> buttonAt(int x, int y) const;

    // Each returns the button to click, if the input clicks one.
    std::optional<play::Button> press(int x, int y);
    void move(int x, int y);
    std::optional<play::Button> release(int x, int y);
    void cancelPress();
    std::optional<play::Button> keyDown(Key key, Modifiers modifiers);
    std::optional<play::Button> keyUp(Key key);

    // The window becomes active (a box dismissed, the page focused again) or
    // inactive (a box opens, the page loses the focus).
    void activate();
    void deactivate();
    bool active() const { return active_; }

    std::optional<play::Button> focused() const { return focused_; }
    // The button drawn with the focused look: the focused one, or while the
    // window is inactive the one that last had the focus (without the dotted
    // rectangle), or the one held down.
    bool outlined(play::Button b) const;
    bool pressedLook(play::Button b) const;

private:
    static std::size_t index(play::Button b) { return static_cast<std::size_t>(b); }
    void focus(std::optional<play::Button> b);
    std::optional<play::Button> visibleAfter(int from, int step) const;
    bool inside(play::Button b, int x, int y) const;

    std::array<bool, play::allButtons.size()> visible_{};
    std::optional<play::Button> focused_;
    std::optional<play::Button> lastFocused_;
    bool active_ = true;
    std::optional<play::Button> mouseHeld_;  // pressed with the mouse, which it still holds
    bool mouseInside_ = false;
    std::optional<play::Button> spaceHeld_;  // pressed with Space, until the key is released
};

}  // namespace panyura::web
