#pragma once
// Fits the main window as designed to the screen's pixels per inch, to the
// font actually in use, and to a screen too small for what the rule gives.
#include "form_definition.h"

#include <windows.h>

#include <array>

namespace panyura::window {

// The designed geometry and fonts are the portable definition's.
using play::designedButtonFontHeight;
using play::designedDpi;
using play::designedFormFontHeight;
using play::designedTextHeight;

// Returns a rectangle of the definition as Win32 keeps it.
constexpr RECT toRect(const play::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Where everything lies once the scaling rule has been applied.
struct FormLayout {
    play::Scale scale;         // of the designed geometry: textHeight / 12 by the rule
    int formFontHeight = 0;    // the form's font after scaling by pixels per inch (and any lowered scale)
    int textHeight = 0;        // the measured height of "0" in the font of formFontHeightFor(dpi)
    int buttonFontHeight = 0;  // the buttons' font at `scale`
    SIZE clientSize{};
    RECT pictureBox{};
    std::array<RECT, play::allButtons.size()> buttons{};  // indexed by play::Button, that is in tab order

    const RECT& button(play::Button b) const { return buttons[static_cast<std::size_t>(b)]; }
};

// Returns the form's font height at `dpi` pixels per inch: the designed height scaled by dpi / 96.
int formFontHeightFor(int dpi);

// Returns the whole layout once the text "0" measured `measuredTextHeight`
// pixels in the font of formFontHeightFor(dpi). The controls (by their edges,
// so that neighbours stay neighbours), their font and the client area are
// scaled by measured / 12 when that is not 1.
FormLayout layoutFor(int dpi, int measuredTextHeight);

// Returns the same at `scale` instead of measured / 12, for a window that must
// be smaller than the rule makes it: everything, the form's font included, is
// scaled by that factor.
FormLayout layoutFor(int dpi, int measuredTextHeight, play::Scale scale);

}  // namespace panyura::window
