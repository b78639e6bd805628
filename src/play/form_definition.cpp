#include "form_definition.h"

namespace panyura::play {

const ButtonDefinition& definition(Button b)
{
    for (const ButtonDefinition& d : buttonDefinitions)
        if (d.button == b) return d;
    return buttonDefinitions.front();  // unreachable: every button has a definition
}

Point windowPlacement(Size windowSize, Rect workArea)
{
    // One axis at a time: the far edge in first, then the near edge, which wins.
    auto fit = [](int designed, int length, int nearEdge, int farEdge) {
        int at = designed;
        if (at + length > farEdge) at = farEdge - length;
        if (at < nearEdge) at = nearEdge;
        return at;
    };
    return {fit(formPosition.x, windowSize.width, workArea.left, workArea.right),
            fit(formPosition.y, windowSize.height, workArea.top, workArea.bottom)};
}

}  // namespace panyura::play
