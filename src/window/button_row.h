#pragma once
// The row of five big buttons under the picture: system push buttons
// (BS_OWNERDRAW) that the row draws itself and that take the keys the system
// button lacks. They stay real BUTTON windows with their captions as window
// text, so screen readers see push buttons, and the system keeps their mouse
// capture and Space handling.
//
// Tab order is the order of play::allButtons, and so of the control ids
// firstButtonId + 0 .. + 4. A click, from the mouse, Enter or Space alike,
// reaches the parent as WM_COMMAND with BN_CLICKED, which the row turns into
// one call of its click handler; a double-click is two clicks.
//
// The parent passes every message it gets to onParentMessage first and
// returns the answer when there is one. Everything the row needs to remember
// (the last focused button, whether the parent is active) is kept here.
#include "form_definition.h"

#include <windows.h>

#include <array>
#include <functional>
#include <optional>

namespace panyura::window {

inline constexpr int firstButtonId = 100;

class ButtonRow {
public:
    using Places = std::array<RECT, play::allButtons.size()>;  // indexed by play::Button
    using ClickHandler = std::function<void(play::Button)>;

    // Creates the buttons of play::buttonDefinitions as children of `parent`,
    // in that order, each above the ones before it, at `places` in `font`.
    // Only start_b is visible, as a game starts. Throws Win32Error when the
    // system cannot create one.
    ButtonRow(HWND parent, const Places& places, HFONT font, ClickHandler onClick);
    // Destroys the buttons that are still there.
    ~ButtonRow();
    ButtonRow(const ButtonRow&) = delete;
    ButtonRow& operator=(const ButtonRow&) = delete;

    HWND button(play::Button b) const noexcept { return buttons_[static_cast<std::size_t>(b)]; }
    // Takes effect at once; the button is drawn, or its place repainted, at the next paint.
    // Showing never gives a button the focus; hiding the focused one gives it to the parent.
    void show(play::Button b) noexcept;
    void hide(play::Button b) noexcept;

    // A message the parent got. The row answers WM_COMMAND from its buttons
    // (a click of a visible one calls the click handler), WM_DRAWITEM for
    // them, WM_ACTIVATE (the focus comes back to the button that had it, or
    // the first visible one), and WM_KEYDOWN and WM_SYSCHAR that reach the
    // parent itself while no button has the focus. Returns the message's
    // result when the row handled it.
    std::optional<LRESULT> onParentMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The button that has the focus, or had it when the parent was
    // deactivated; nullptr once the focus has gone from it to the parent
    // itself or it was hidden.
    HWND lastFocusedButton() const noexcept { return lastFocused_; }

private:
    static LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    std::optional<LRESULT> onButtonMessage(std::size_t i, UINT message, WPARAM wParam, LPARAM lParam);

    void create(const play::ButtonDefinition& definition, const RECT& place, HFONT font);
    void destroyButtons() noexcept;
    int indexOf(HWND window) const noexcept;  // -1 for a window not in the row
    static bool isShown(HWND window) noexcept;

    HWND visibleButtonAfter(int from, int step) const noexcept;
    HWND firstVisibleButton() const noexcept;
    HWND lastVisibleButton() const noexcept;

    void onActivate(bool active) noexcept;
    bool onParentKey(WPARAM key) noexcept;
    void draw(const DRAWITEMSTRUCT& item) const noexcept;
    bool onKeyDown(std::size_t i, WPARAM key);
    LRESULT onPress(std::size_t i, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT onReleaseWhileHidden(std::size_t i, LPARAM lParam) noexcept;
    void sendMouse(HWND target, UINT message, WPARAM wParam, POINT inParent) const noexcept;
    void forget(HWND button) noexcept;
    LRESULT onDestroyed(std::size_t i, WPARAM wParam, LPARAM lParam) noexcept;

    HWND parent_;
    ClickHandler onClick_;
    std::array<HWND, play::allButtons.size()> buttons_{};
    std::array<WNDPROC, play::allButtons.size()> systemProcs_{};
    HWND lastFocused_ = nullptr;
    bool active_ = false;
};

}  // namespace panyura::window
