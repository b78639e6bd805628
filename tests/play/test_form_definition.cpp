// The window's definition: the font size in pixels.
#include "form_definition.h"

#include <doctest.h>

using namespace panyura;

TEST_CASE("points to pixels, rounded as the system rounds")
{
    // Pixels are points * dpi / 72: 8 points give 10.67 at 96 dpi, so 11, and 13.33 at 120 dpi, so
    // 13. The negative row rules out adding a half and truncating, which would turn -4.5 into -4.
    const struct {
        int points;
        int dpi;
        int pixels;
    } cases[] = {
        {8, 96, 11},   {8, 120, 13}, {8, 144, 16}, {12, 96, 16}, {9, 96, 12},  // 12 exactly
        {3, 108, 5},                                                           // 4.5: half away from zero
        {-3, 108, -5},                                                         // and below zero too
        {0, 96, 0},
    };
    for (const auto& c : cases) {
        CAPTURE(c.points);
        CAPTURE(c.dpi);
        CHECK(play::pointsToPixels(c.points, c.dpi) == c.pixels);
    }
}
