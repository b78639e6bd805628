/*
 * Scales the designed form in two steps: dpi sets only the form's font height, and the text height
 * measured in that font scales everything else.
 */
#include "layout.h"

namespace panyura::window {

namespace {

RECT scaled(const RECT& r, int numerator, int denominator)
{
    // Edges are rounded, not sizes, so a shared edge stays shared: at 15/12, an edge at 10 becomes
    // 13 (12.5 rounded) in both rectangles.
    return {MulDiv(r.left, numerator, denominator), MulDiv(r.top, numerator, denominator),
            MulDiv(r.right, numerator, denominator), MulDiv(r.bottom, numerator, denominator)};
}

}  // namespace

int formFontHeightFor(int dpi) { return MulDiv(designedFormFontHeight, dpi, designedDpi); }

FormLayout layoutFor(int dpi, int measuredTextHeight)
{
    // A broken measurement must not collapse the window.
    const int m = measuredTextHeight > 0 ? measuredTextHeight : designedTextHeight;
    const int d = designedTextHeight;

    FormLayout layout;
    layout.formFontHeight = formFontHeightFor(dpi);
    layout.textHeight = m;
    layout.buttonFontHeight = MulDiv(designedButtonFontHeight, m, d);
    layout.clientSize = {MulDiv(play::designedClientSize.width, m, d), MulDiv(play::designedClientSize.height, m, d)};
    layout.pictureBox = scaled(toRect(play::designedPictureBox), m, d);
    // Each slot is chosen by the button's value, so the order of the definitions does not matter
    // here.
    for (const play::ButtonDefinition& definition : play::buttonDefinitions)
        layout.buttons[static_cast<std::size_t>(definition.button)] = scaled(toRect(definition.rect), m, d);
    return layout;
}

}  // namespace panyura::window
