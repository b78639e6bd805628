#pragma once
// The main window as designed, and the rule that fits it to the screen's
// pixels per inch and to the font actually in use.
#include "play.h"

#include <windows.h>

#include <array>

namespace panyura::window {

inline constexpr int designedDpi = 96;
// Height of the text "0" in the form's font on the machine the window was designed on.
inline constexpr int designedTextHeight = 12;
inline constexpr int designedFormFontHeight = -12;
inline constexpr int designedButtonFontHeight = -15;
inline constexpr POINT formPosition{198, 107};  // outer top-left corner, never scaled
inline constexpr SIZE designedClientSize{301, 355};
inline constexpr RECT designedPictureBox{0, 0, 300, 300};

struct ButtonDefinition {
    play::Button button;
    RECT rect;  // client coordinates: left, top, right, bottom
};

// The buttons in the order of the window's definition; each later one lies
// above the earlier ones, so yameru_b takes the shared column x = 152.
inline constexpr std::array<ButtonDefinition, 5> buttonDefinitions{{
    {play::Button::start_b, {0, 304, 301, 355}},
    {play::Button::sikaru_b, {0, 304, 301, 355}},
    {play::Button::yasa_b, {0, 304, 153, 355}},
    {play::Button::yameru_b, {152, 304, 301, 355}},
    {play::Button::re_b, {0, 304, 301, 355}},
}};

// Where everything lies once the scaling rule has been applied.
struct FormLayout {
    int formFontHeight = 0;    // the form's font after scaling by pixels per inch
    int textHeight = 0;        // the measured height of "0" in that font
    int buttonFontHeight = 0;  // the buttons' font after scaling by textHeight / 12
    SIZE clientSize{};
    RECT pictureBox{};
    std::array<RECT, 5> buttons{};  // indexed by play::Button, that is in tab order

    const RECT& button(play::Button b) const { return buttons[static_cast<std::size_t>(b)]; }
};

// The form's font height at `dpi` pixels per inch: the designed height scaled by dpi / 96.
int formFontHeightFor(int dpi);

// The whole layout once the text "0" measured `measuredTextHeight` pixels in
// the font of formFontHeightFor(dpi): controls (by their edges, so that
// neighbours stay neighbours), their font and the client area are scaled by
// measured / 12 when that is not 1.
FormLayout layoutFor(int dpi, int measuredTextHeight);

}  // namespace panyura::window
