// The Wine prefix stands a free font in for the designed face, one whose text
// height is the designed one. Without it the tests still pass, since they
// compute the window from the measured height, but players on Linux would see
// the window rescaled and the pictures in uneven blocks.
#include "fonts.h"
#include "layout.h"

#include <doctest.h>

using namespace panyura::window;
using namespace panyura::window::base;

TEST_CASE("the prefix has the designed face, at the designed text height")
{
    CHECK(isFontInstalled(designedFace));
    CHECK(chooseFontFace() == designedFace);
    const int dpi = screenDpi();
    REQUIRE(dpi == designedDpi);
    const panyura::win32::Font font = createFont(designedFace, formFontHeightFor(dpi), FW_NORMAL);
    REQUIRE(font.get());
    const FormLayout layout = layoutFor(dpi, measureTextHeight(font.get()));
    CHECK(layout.textHeight == designedTextHeight);
    CHECK(layout.clientSize.cx == panyura::play::designedClientSize.width);
    CHECK(layout.clientSize.cy == panyura::play::designedClientSize.height);
}
