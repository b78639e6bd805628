#include "button_row.h"

namespace panyura::web {

using play::Button;

ButtonRow::ButtonRow()
{
    visible_[index(Button::start_b)] = true;
    focus(Button::start_b);  // the first visible button in tab order, at start
}

void ButtonRow::setVisible(Button b, bool shown)
{
    visible_[index(b)] = shown;
    if (shown) return;  // showing a button never gives it the focus
    // Hiding the focused button leaves the focus on the window itself.
    if (focused_ == b) focused_.reset();
    if (lastFocused_ == b) lastFocused_.reset();
    if (spaceHeld_ == b) spaceHeld_.reset();
}

std::optional<Button> ButtonRow::buttonAt(int x, int y) const
{
    // Later definitions lie above earlier ones.
    for (auto d = play::buttonDefinitions.rbegin(); d != play::buttonDefinitions.rend(); ++d)
        if (visible(d->button) && d->rect.contains(x, y)) return d->button;
    return std::nullopt;
}

bool ButtonRow::inside(Button b, int x, int y) const { return play::definition(b).rect.contains(x, y); }

std::optional<Button> ButtonRow::press(int x, int y)
{
    const std::optional<Button> b = buttonAt(x, y);
    if (!b) return std::nullopt;
    focus(b);
    mouseHeld_ = b;
    mouseInside_ = true;
    return std::nullopt;
}

void ButtonRow::move(int x, int y)
{
    if (mouseHeld_) mouseInside_ = inside(*mouseHeld_, x, y);
}

std::optional<Button> ButtonRow::release(int x, int y)
{
    const std::optional<Button> held = mouseHeld_;
    mouseHeld_.reset();
    mouseInside_ = false;
    // A hidden button takes no clicks, even the release of its own press.
    if (held && visible(*held) && inside(*held, x, y)) return held;
    return std::nullopt;
}

void ButtonRow::cancelPress()
{
    mouseHeld_.reset();
    mouseInside_ = false;
}

std::optional<Button> ButtonRow::keyDown(Key key, Modifiers modifiers)
{
    const int from = focused_ ? static_cast<int>(index(*focused_)) : -1;
    switch (key) {
    case Key::enter:
        if (focused_ && !modifiers.shift && !modifiers.ctrl && !modifiers.alt) return focused_;
        break;
    case Key::space:
        if (focused_) spaceHeld_ = focused_;
        break;
    case Key::tab:
        if (modifiers.ctrl || modifiers.alt) break;
        if (focused_)
            focus(visibleAfter(from, modifiers.shift ? -1 : +1));
        else
            focus(modifiers.shift ? visibleAfter(static_cast<int>(play::allButtons.size()), -1) : visibleAfter(-1, +1));
        break;
    case Key::right:
    case Key::down:
        if (focused_) focus(visibleAfter(from, +1));
        break;
    case Key::left:
    case Key::up:
        if (focused_) focus(visibleAfter(from, -1));
        break;
    case Key::escape:  // nothing: no button has an access key or a cancel role
    case Key::other:
        break;
    }
    return std::nullopt;
}

std::optional<Button> ButtonRow::keyUp(Key key)
{
    if (key != Key::space || !spaceHeld_) return std::nullopt;
    const Button held = *spaceHeld_;
    spaceHeld_.reset();
    if (focused_ == held && visible(held)) return held;
    return std::nullopt;
}

void ButtonRow::activate()
{
    active_ = true;
    if (lastFocused_ && visible(*lastFocused_))
        focus(lastFocused_);
    else
        focus(visibleAfter(-1, +1));
}

void ButtonRow::deactivate()
{
    active_ = false;
    // The focus leaves the window; the record of the last focused button stays
    // for the next activation.
    focused_.reset();
    spaceHeld_.reset();
    cancelPress();
}

bool ButtonRow::outlined(Button b) const { return focused_ == b || pressedLook(b) || (!active_ && lastFocused_ == b); }

bool ButtonRow::pressedLook(Button b) const { return (mouseHeld_ == b && mouseInside_) || spaceHeld_ == b; }

void ButtonRow::focus(std::optional<Button> b)
{
    // A move of the focus releases a button held with Space, without a click.
    if (spaceHeld_ && spaceHeld_ != b) spaceHeld_.reset();
    focused_ = b;
    if (b) lastFocused_ = b;
}

std::optional<Button> ButtonRow::visibleAfter(int from, int step) const
{
    return play::visibleButtonAfter(from, step, [this](Button b) { return visible(b); });
}

}  // namespace panyura::web
