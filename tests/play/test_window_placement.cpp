// Where the main window opens on the monitor it opens on, and at what scale.
#include "form_definition.h"

#include <doctest.h>

using namespace panyura::play;

// The expected numbers are written out instead of computed, so a change to the scale rule, its
// rounding or the fitting order shows up as a failed row. The scale is settled first and the
// position then follows from the resulting size.
TEST_CASE("the window opens at the rule's scale and its designed place, or made smaller and moved until it fits")
{
    struct Case {
        const char* name;
        // Divided by 12 this gives the scale: 18 makes it 1.5, so 301 x 355 becomes 451.5 x 532.5,
        // expected as 452 x 533. A 0 must leave the designed size.
        int measured;  // the text "0" in the form's font, against the designed 12
        Size frame;    // what the frame adds to the client area
        // Edges in screen coordinates, negative on a monitor left of or above the main one.
        Rect workArea;
        Size client;  // expected
        // Top left corner of the whole window, frame included: with the right edge at 0, x is 0 -
        // 301 - 6 = -307.
        Point at;     // expected
    };
    // Laid out by hand: one case a line.
    // clang-format off
    const Case cases[] = {
        {"96 dpi on 1920 x 1080 above a task bar", 12, {6, 29}, {0, 0, 1920, 1040}, {301, 355}, {198, 107}},
        {"144 dpi on 1920 x 1080", 18, {8, 37}, {0, 0, 1920, 1040}, {452, 533}, {198, 107}},
        {"exactly fitting at the bottom right", 12, {1421, 578}, {0, 0, 1920, 1040}, {301, 355}, {198, 107}},
        {"one pixel too tall for its place: up by one", 12, {6, 579}, {0, 0, 1920, 1040}, {301, 355}, {198, 106}},
        {"one pixel too wide for its place: left by one", 12, {1422, 29}, {0, 0, 1920, 1040}, {301, 355}, {197, 107}},
        {"640 x 480 above a task bar: up so the buttons show", 12, {6, 29}, {0, 0, 640, 450}, {301, 355}, {198, 66}},
        {"192 dpi on 1366 x 768, the designed face: the rule's size, moved up", 24, {6, 43}, {0, 0, 1366, 768},
         {602, 710}, {198, 15}},
        {"192 dpi on 1366 x 768, another face: as tall as the screen", 26, {6, 43}, {0, 0, 1366, 768},
         {615, 725}, {198, 0}},
        {"the same above a task bar: as tall as the work area", 26, {6, 43}, {0, 0, 1366, 728}, {581, 685}, {198, 0}},
        {"exactly as tall as the work area at the rule's scale", 24, {6, 58}, {0, 0, 1366, 768}, {602, 710}, {198, 0}},
        {"one pixel taller than the work area: one pixel smaller", 24, {6, 59}, {0, 0, 1366, 768}, {601, 709},
         {198, 0}},
        {"a narrow screen: as wide as it", 26, {6, 43}, {0, 0, 600, 1600}, {594, 701}, {0, 107}},
        {"a task bar on the left", 12, {6, 29}, {250, 0, 1920, 1080}, {301, 355}, {250, 107}},
        {"a monitor left of the main one", 12, {6, 29}, {-1280, 0, 0, 1024}, {301, 355}, {-307, 107}},
        {"a monitor left of the main one, too small", 26, {6, 43}, {-640, 0, 0, 480}, {371, 437}, {-377, 0}},
        {"a monitor above the main one", 12, {6, 29}, {0, -900, 1440, 0}, {301, 355}, {198, -384}},
        {"a monitor above, too small", 26, {6, 43}, {0, -600, 1440, 0}, {472, 557}, {198, -600}},
        {"a work area that starts right of and below the place", 12, {6, 29}, {300, 200, 1920, 1040}, {301, 355},
         {300, 200}},
        {"a work area no larger than the frame: the rule's size, its corner at the work area's", 12, {6, 29},
         {0, 0, 6, 29}, {301, 355}, {0, 0}},
        {"a failed measurement: as designed", 0, {6, 29}, {0, 0, 1920, 1040}, {301, 355}, {198, 107}},
    };
    // clang-format on
    for (const Case& c : cases) {
        INFO(c.name);
        const WindowPlacement placement = windowPlacement(c.measured, c.frame, c.workArea);
        // The placement carries a scale, not a size, so both sides shrink together. With 26
        // measured, a height of 768 leaves 768 - 43 = 725 for the client, and the width follows as
        // 301 * 725 / 355, about 614.7, expected as 615.
        const Size client = scaledClientSize(placement.scale);
        CHECK(client.width == c.client.width);
        CHECK(client.height == c.client.height);
        CHECK(placement.position.x == c.at.x);
        CHECK(placement.position.y == c.at.y);
        // Wherever the work area has room for a window at all, it lies wholly inside.
        if (c.workArea.width() > c.frame.width && c.workArea.height() > c.frame.height) {
            // Touching the edge counts as inside: 198 + 301 + 1421 is exactly 1920, and one more
            // pixel of frame moves the window to 197.
            CHECK(placement.position.x + client.width + c.frame.width <= c.workArea.right);
            CHECK(placement.position.y + client.height + c.frame.height <= c.workArea.bottom);
            // Moving left or up to fit must stop at the near edges.
            CHECK(placement.position.x >= c.workArea.left);
            CHECK(placement.position.y >= c.workArea.top);
        }
    }
}
