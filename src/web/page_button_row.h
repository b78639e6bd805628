#pragma once
// The five buttons of the page as the Windows program's buttons behave: which
// are visible, which has the keyboard focus, which looks pressed, and which
// one a press, a release or a key acts on. What the buttons decide is
// play's button policy; this row adds what a system push button would do
// for itself on Windows: the press and its capture, and Space clicking on
// its release. Portable: the page feeds it input in the order it came and
// draws what it says.
#include "button_policy.h"
#include "form_definition.h"

#include <optional>

namespace panyura::web {

class PageButtonRow {
public:
    PageButtonRow();

    bool visible(play::Button b) const { return play::isVisible(visible_, b); }
    // Takes effect at once for input; the page draws it at the next paint.
    void setVisible(play::Button b, bool shown);

    // The button a click at this client point goes to: the topmost visible one.
    std::optional<play::Button> buttonAt(int x, int y) const;

    // Each returns the button to click, if the input clicks one.
    std::optional<play::Button> press(int x, int y);
    void move(int x, int y);
    std::optional<play::Button> release(int x, int y);
    void cancelPress();
    std::optional<play::Button> keyDown(play::Key key, play::Modifiers modifiers);
    std::optional<play::Button> keyUp(play::Key key);

    // The window becomes active (a box dismissed, the page focused again) or
    // inactive (a box opens, the page loses the focus).
    void activate();
    void deactivate();
    bool active() const { return focus_.active; }
    // The browser moved the focus by itself, to a button or (none) to the
    // window: the row's focus follows, unless that button is hidden.
    void focusMovedTo(std::optional<play::Button> b);

    std::optional<play::Button> focused() const { return focus_.focused; }
    bool outlined(play::Button b) const;
    bool pressedLook(play::Button b) const;

private:
    void focus(std::optional<play::Button> b);

    play::VisibleButtons visible_{};
    play::ButtonFocusState focus_;
    std::optional<play::Button> mouseHeld_;  // pressed with the mouse, which it still holds
    bool mouseInside_ = false;
    std::optional<play::Button> spaceHeld_;  // pressed with Space, until the key is released
};

}  // namespace panyura::web
