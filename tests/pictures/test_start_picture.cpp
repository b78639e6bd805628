// The built-in start picture: the generated data laid out as a DIB, and the
// scene it must show.
#include "start_picture.h"
#include "test_support.h"

#include <doctest.h>

#include "start_picture.inc"

using namespace panyura::pictures;
using bmp_writer::Rgb;
using test_support::rgb;

namespace {
const Rgb blue{60, 125, 176}, beige{211, 179, 153}, black{0, 0, 0}, lightGrey{204, 204, 204}, pink{255, 153, 153},
    darkRed{151, 41, 42};
}

TEST_CASE("start picture: 50 x 50 at 8 bits, the six colours first in a 256-entry table")
{
    const Picture& picture = startPicture();
    CHECK(picture.width == 50);
    CHECK(picture.height == 50);
    CHECK(picture.bitsPerPixel == 8);
    REQUIRE(picture.colours.size() == 256);
    const Rgb six[] = {blue, beige, black, lightGrey, pink, darkRed};
    for (std::size_t i = 0; i < 256; ++i) {
        INFO("entry " << i);
        CHECK(rgb(picture.colours[i]) == (i < 6 ? six[i] : black));
        CHECK(picture.colours[i].reserved == 0);
    }
    REQUIRE(picture.bits.size() == 52 * 50);
    // Bottom-up rows: the first stored row is the bottom one.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            REQUIRE(picture.bits[std::size_t(49 - y) * 52 + std::size_t(x)] ==
                    panyura::start_picture_data::indices[y][x]);
}

TEST_CASE("start picture: the empty scene")
{
    const Picture& picture = startPicture();
    auto at = [&](int x, int y) { return rgb(pixelColour(picture, x, y)); };
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) REQUIRE(at(x, y) == blue);
    for (int x = 0; x < 50; ++x) {
        INFO("column " << x);
        const bool bump = (x >= 17 && x <= 19) || x >= 47;
        CHECK(at(x, 40) == (bump ? black : blue));
        CHECK(at(x, 41) == (x <= 46 ? black : beige));
    }
    // On the floor: the grey lobes and the pink object with its dark-red top, outlined in black.
    auto countIn = [&](Rgb colour, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) n += at(x, y) == colour;
        return n;
    };
    const int greys = countIn(lightGrey, 0, 42, 49, 49);
    CHECK(greys > 0);
    CHECK(greys == countIn(lightGrey, 6, 42, 33, 49));
    CHECK(countIn(lightGrey, 6, 42, 21, 48) > 0);   // the left lobe
    CHECK(countIn(lightGrey, 22, 44, 33, 49) > 0);  // the right lobe, lower
    CHECK(countIn(lightGrey, 22, 42, 33, 43) == 0);
    const int pinks = countIn(pink, 0, 42, 49, 49);
    CHECK(pinks > 0);
    CHECK(pinks == countIn(pink, 31, 42, 39, 48));
    const int reds = countIn(darkRed, 0, 0, 49, 49);
    CHECK(reds > 0);
    CHECK(reds == countIn(darkRed, 31, 42, 39, 48));
    for (int y = 42; y < 50; ++y) {
        CHECK(at(0, y) == beige);
        CHECK(at(49, y) == beige);
    }
}
