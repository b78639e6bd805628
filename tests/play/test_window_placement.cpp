// Where the main window opens on the monitor it opens on.
#include "form_definition.h"

#include <doctest.h>

using namespace panyura::play;

// Each axis is settled alone: the designed place (198, 107) is pulled back to the work area's far
// edge less the window's size, then raised to its near edge if it fell below. At 640 x 480 that
// gives 450 - 384 = 66 for y.
TEST_CASE("the window opens at its designed place, or moved the least that fits it into the work area")
{
    struct Case {
        const char* name;
        // Already in pixels for its dpi. The designed place is not scaled: the 144 dpi row still
        // expects 198, 107.
        Size window;
        // Left, top, right and bottom, not a width and height. Left of the main monitor the right
        // edge is 0, so a window 307 wide goes to -307.
        Rect workArea;
        Point expected;
    };
    // Laid out by hand: one case a line.
    // clang-format off
    const Case cases[] = {
        {"96 dpi on 1920 x 1080 above a task bar", {307, 384}, {0, 0, 1920, 1040}, {198, 107}},
        {"144 dpi on 1920 x 1080", {460, 570}, {0, 0, 1920, 1040}, {198, 107}},
        {"exactly fitting at the bottom right", {1722, 933}, {0, 0, 1920, 1040}, {198, 107}},
        {"one pixel too tall for its place: up by one", {307, 934}, {0, 0, 1920, 1040}, {198, 106}},
        {"one pixel too wide for its place: left by one", {1723, 384}, {0, 0, 1920, 1040}, {197, 107}},
        {"640 x 480 above a task bar: up so the buttons show", {307, 384}, {0, 0, 640, 450}, {198, 66}},
        {"a 192 dpi window on 1366 x 768 above a task bar", {618, 758}, {0, 0, 1366, 728}, {198, 0}},
        {"larger than the work area: its corner at the work area's", {2000, 1200}, {0, 0, 1920, 1040}, {0, 0}},
        {"a work area that starts right of and below the place", {307, 384}, {300, 200, 1920, 1040}, {300, 200}},
        {"a task bar on the left", {307, 384}, {250, 0, 1920, 1080}, {250, 107}},
        {"a monitor left of the main one", {307, 384}, {-1280, 0, 0, 1024}, {-307, 107}},
        {"a monitor left of the main one, window too wide", {1500, 384}, {-1280, 0, 0, 1024}, {-1280, 107}},
        {"a monitor above the main one", {307, 384}, {0, -900, 1440, 0}, {198, -384}},
        {"a monitor above, window too tall", {307, 1000}, {0, -900, 1440, 0}, {198, -900}},
    };
    // clang-format on
    for (const Case& c : cases) {
        INFO(c.name);
        // The near edge has to win: a window 2000 wide on 1920 would otherwise start at -80
        // instead of 0.
        const Point at = windowPlacement(c.window, c.workArea);
        CHECK(at.x == c.expected.x);
        CHECK(at.y == c.expected.y);
    }
}
