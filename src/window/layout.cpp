#include "layout.h"

namespace panyura::window {

namespace {

RECT scaled(const RECT& r, play::Scale scale)
{
    return {play::scaled(r.left, scale), play::scaled(r.top, scale), play::scaled(r.right, scale),
            play::scaled(r.bottom, scale)};
}

// Returns the measured height, or the designed one for a broken measurement,
// which must not collapse the window.
int usableHeight(int measuredTextHeight) { return measuredTextHeight > 0 ? measuredTextHeight : designedTextHeight; }

}  // namespace

int formFontHeightFor(int dpi) { return MulDiv(designedFormFontHeight, dpi, designedDpi); }

FormLayout layoutFor(int dpi, int measuredTextHeight)
{
    return layoutFor(dpi, measuredTextHeight, {usableHeight(measuredTextHeight), designedTextHeight});
}

FormLayout layoutFor(int dpi, int measuredTextHeight, play::Scale scale)
{
    const int m = usableHeight(measuredTextHeight);
    FormLayout layout;
    layout.scale = scale;
    // The rule's font already has the measured height, so a lowered scale
    // lowers it by the ratio of that scale to the rule's, m / 12.
    layout.formFontHeight = MulDiv(formFontHeightFor(dpi), scale.numerator * designedTextHeight, scale.denominator * m);
    layout.textHeight = m;
    layout.buttonFontHeight = -play::scaled(-designedButtonFontHeight, scale);
    layout.clientSize = {play::scaledClientSize(scale).width, play::scaledClientSize(scale).height};
    layout.pictureBox = scaled(toRect(play::designedPictureBox), scale);
    for (const play::ButtonDefinition& definition : play::buttonDefinitions)
        layout.buttons[static_cast<std::size_t>(definition.button)] = scaled(toRect(definition.rect), scale);
    return layout;
}

}  // namespace panyura::window
