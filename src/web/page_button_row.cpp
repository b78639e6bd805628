#include "page_button_row.h"

namespace panyura::web {

using play::Button;

PageButtonRow::PageButtonRow()
{
    visible_[static_cast<std::size_t>(Button::start_b)] = true;
    focus(play::firstVisibleButton(visible_));
}

void PageButtonRow::setVisible(Button b, bool shown)
{
    visible_[static_cast<std::size_t>(b)] = shown;
    if (shown) return;  // showing a button never gives it the focus
    focus_.focused = play::focusAfterHiding(focus_.focused, b);
    focus_.lastFocused = play::focusAfterHiding(focus_.lastFocused, b);
    if (spaceHeld_ == b) spaceHeld_.reset();
}

std::optional<Button> PageButtonRow::buttonAt(int x, int y) const
{
    // Later definitions lie above earlier ones.
    for (auto d = play::buttonDefinitions.rbegin(); d != play::buttonDefinitions.rend(); ++d)
        if (visible(d->button) && d->rect.contains(x, y)) return d->button;
    return std::nullopt;
}

std::optional<Button> PageButtonRow::press(int x, int y)
{
    const std::optional<Button> b = buttonAt(x, y);
    if (!b) return std::nullopt;
    focus(b);
    mouseHeld_ = b;
    mouseInside_ = true;
    return std::nullopt;
}

void PageButtonRow::move(int x, int y)
{
    if (mouseHeld_) mouseInside_ = play::definition(*mouseHeld_).rect.contains(x, y);
}

std::optional<Button> PageButtonRow::release(int x, int y)
{
    const std::optional<Button> held = mouseHeld_;
    cancelPress();
    // A hidden button takes no clicks, even the release of its own press.
    if (held && visible(*held) && play::definition(*held).rect.contains(x, y)) return held;
    return std::nullopt;
}

void PageButtonRow::cancelPress()
{
    mouseHeld_.reset();
    mouseInside_ = false;
}

std::optional<Button> PageButtonRow::keyDown(play::Key key, play::Modifiers modifiers)
{
    if (key == play::Key::space) {
        if (focus_.focused) spaceHeld_ = focus_.focused;
        return std::nullopt;
    }
    const play::KeyOutcome outcome = play::keyDown(visible_, focus_.focused, key, modifiers);
    if (outcome.focus) focus(outcome.focus);
    return outcome.click;
}

std::optional<Button> PageButtonRow::keyUp(play::Key key)
{
    if (key != play::Key::space || !spaceHeld_) return std::nullopt;
    const Button held = *spaceHeld_;
    spaceHeld_.reset();
    if (play::spaceReleaseClicks(visible_, focus_.focused, held)) return held;
    return std::nullopt;
}

void PageButtonRow::activate()
{
    focus_.active = true;
    focus(play::focusOnActivation(visible_, focus_.lastFocused));
}

void PageButtonRow::deactivate()
{
    focus_.active = false;
    // The focus leaves the window; the record of the last focused button stays
    // for the next activation.
    focus_.focused.reset();
    spaceHeld_.reset();
    cancelPress();
}

void PageButtonRow::focusMovedTo(std::optional<Button> b)
{
    if (!focus_.active || (b && !visible(*b))) return;
    focus(b);
}

bool PageButtonRow::outlined(Button b) const { return play::buttonLook(b, focus_, pressedLook(b)).outlined; }

bool PageButtonRow::pressedLook(Button b) const { return (mouseHeld_ == b && mouseInside_) || spaceHeld_ == b; }

void PageButtonRow::focus(std::optional<Button> b)
{
    // A move of the focus releases a button held with Space, without a click.
    if (spaceHeld_ && spaceHeld_ != b) spaceHeld_.reset();
    focus_.focused = b;
    if (b) focus_.lastFocused = b;
}

}  // namespace panyura::web
