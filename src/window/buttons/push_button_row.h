#pragma once
// The row of five big buttons under the picture: system push buttons
// (BS_OWNERDRAW) that the row draws itself and that take the keys the system
// button lacks. They stay real BUTTON windows with their captions as window
// text, so screen readers see push buttons, and the system keeps their mouse
// capture and Space handling. What the buttons decide (the focused look,
// where the focus goes, what a key does) is play's button policy; the row
// carries it out with the buttons' windows.
//
// Tab order is the order of play::allButtons, and so of the control ids
// firstButtonId + 0 .. + 4. A click, from the mouse, Enter or Space alike,
// reaches the parent as WM_COMMAND with BN_CLICKED, which the row answers
// with the clicked button; a double-click is two clicks.
//
// The parent passes every message it gets to onParentMessage first, runs the
// handler of a button it names, and returns the answer when there is one.
// Everything the row needs to remember (the last focused button, whether the
// parent is active) is kept here.
#include "button_policy.h"
#include "form_definition.h"

#include <windows.h>

#include <array>
#include <optional>

namespace panyura::window::buttons {

inline constexpr int firstButtonId = 100;

class PushButtonRow {
public:
    using Places = std::array<RECT, play::allButtons.size()>;  // indexed by play::Button

    // Says whether the constructor also makes the buttons hidden at start, or
    // leaves them to createNext. Why later: a window paints sooner without them.
    enum class Hidden { now, later };

    // Creates the buttons of play::buttonDefinitions as children of `parent`,
    // in that order, each above the ones before it, at `places` in `font`:
    // all of them, or with Hidden::later those up to the last one visible at
    // start. Only start_b is visible, as a game starts. Throws Win32Error
    // when the system cannot create one.
    PushButtonRow(HWND parent, const Places& places, HFONT font, Hidden hidden = Hidden::now);
    // Destroys the buttons that are still there.
    ~PushButtonRow();
    PushButtonRow(const PushButtonRow&) = delete;
    PushButtonRow& operator=(const PushButtonRow&) = delete;

    // Creates the next button still to be made, hidden, above the others.
    // Returns false once all are there. Throws Win32Error when the system cannot create it.
    bool createNext();

    // Returns the button's window; nullptr for a button not yet made.
    HWND button(play::Button b) const noexcept { return buttons_[static_cast<std::size_t>(b)]; }
    // Takes effect at once; the button is drawn, or its place repainted, at the next paint.
    // Showing never gives a button the focus; hiding the focused one gives it to the parent.
    void show(play::Button b) noexcept;
    void hide(play::Button b) noexcept;

    // What the row makes of a message the parent got.
    struct Answer {
        std::optional<LRESULT> result;        // the message's result, when the row handled it
        std::optional<play::Button> clicked;  // the parent runs this button's handler
    };
    // Answers WM_COMMAND from the buttons (a click of a visible one names it),
    // WM_DRAWITEM for them, WM_ACTIVATE (the focus comes back to a button by
    // the policy), and WM_KEYDOWN and WM_SYSCHAR that reach the parent itself
    // while no button has the focus.
    Answer onParentMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Returns the button that has the focus, or had it when the parent was
    // deactivated; nullptr once the focus has gone from it to the parent
    // itself or it was hidden.
    HWND lastFocusedButton() const noexcept { return lastFocused_ ? button(*lastFocused_) : nullptr; }

private:
    static LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    std::optional<LRESULT> onButtonMessage(std::size_t i, UINT message, WPARAM wParam, LPARAM lParam);

    void create(const play::ButtonDefinition& definition, const RECT& place, HFONT font);
    void destroyButtons() noexcept;
    int indexOf(HWND window) const noexcept;  // -1 for a window not in the row
    static bool isShown(HWND window) noexcept;
    play::VisibleButtons visibleButtons() const noexcept;
    std::optional<play::Button> focusedButton() const noexcept;

    void onActivate(bool active) noexcept;
    bool onKey(std::optional<play::Button> focused, WPARAM key);
    void draw(const DRAWITEMSTRUCT& item) const noexcept;
    LRESULT onPress(std::size_t i, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT onReleaseWhileHidden(std::size_t i, LPARAM lParam) noexcept;
    void sendMouse(HWND target, UINT message, WPARAM wParam, POINT inParent) const noexcept;
    void forget(std::size_t i) noexcept;
    LRESULT onDestroyed(std::size_t i, WPARAM wParam, LPARAM lParam) noexcept;

    HWND parent_;
    Places places_;
    HFONT font_;
    std::size_t made_ = 0;  // how many of play::buttonDefinitions were created, in their order
    std::array<HWND, play::allButtons.size()> buttons_{};
    std::array<WNDPROC, play::allButtons.size()> systemProcs_{};
    std::optional<play::Button> lastFocused_;
    bool active_ = false;
};

}  // namespace panyura::window::buttons
