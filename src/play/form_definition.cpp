#include "form_definition.h"

namespace panyura::play {

const ButtonDefinition& definition(Button b)
{
    for (const ButtonDefinition& d : buttonDefinitions)
        if (d.button == b) return d;
    return buttonDefinitions.front();  // unreachable: every button has a definition
}

namespace {

// Returns the rule's scale: the measured text height against the designed one.
// Why the designed height for a measurement of 0 or less: a broken measurement
// must not collapse the window.
Scale ruleScale(int measuredTextHeight)
{
    return {measuredTextHeight > 0 ? measuredTextHeight : designedTextHeight, designedTextHeight};
}

// Returns whether a / b < c / d, for positive b and d.
bool smaller(long long a, long long b, long long c, long long d) { return a * d < c * b; }

}  // namespace

WindowPlacement windowPlacement(int measuredTextHeight, Size frame, Rect workArea)
{
    Scale scale = ruleScale(measuredTextHeight);
    const Size room{workArea.width() - frame.width, workArea.height() - frame.height};
    const Size client = scaledClientSize(scale);
    if ((client.width > room.width || client.height > room.height) && room.width > 0 && room.height > 0) {
        // Scales the client area to the room: the tighter side decides, and the
        // other side, rounded, stays within its room.
        scale = {room.width, designedClientSize.width};
        if (smaller(room.height, designedClientSize.height, room.width, designedClientSize.width))
            scale = {room.height, designedClientSize.height};
    }
    const Size size{scaledClientSize(scale).width + frame.width, scaledClientSize(scale).height + frame.height};
    // Fits one axis at a time: the far edge in first, then the near edge, which wins.
    auto fit = [](int designed, int length, int nearEdge, int farEdge) {
        int at = designed;
        if (at + length > farEdge) at = farEdge - length;
        if (at < nearEdge) at = nearEdge;
        return at;
    };
    return {scale,
            {fit(formPosition.x, size.width, workArea.left, workArea.right),
             fit(formPosition.y, size.height, workArea.top, workArea.bottom)}};
}

}  // namespace panyura::play
