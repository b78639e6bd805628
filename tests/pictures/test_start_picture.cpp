// The built-in start picture is the generated data laid out as a DIB. What
// the data shows (its colours and regions) is checked once, with the artwork
// (tests/art).
#include "start_picture.h"
#include "test_support.h"

#include <doctest.h>

#include <iterator>

#include "start_picture.inc"

using namespace panyura::pictures;
using bmp_writer::Rgb;
using test_support::rgb;
namespace data = panyura::start_picture_data;

TEST_CASE("start picture: the generated data as an 8-bit DIB with a 256-entry table")
{
    const Picture& picture = startPicture();
    CHECK(picture.width == data::width);
    CHECK(picture.height == data::height);
    CHECK(picture.bitsPerPixel == 8);
    REQUIRE(picture.colours.size() == 256);
    const std::size_t used = std::size(data::colours);
    for (std::size_t i = 0; i < 256; ++i) {
        INFO("entry " << i);
        const Rgb expected = i < used ? Rgb{data::colours[i][0], data::colours[i][1], data::colours[i][2]} : Rgb{};
        CHECK(rgb(picture.colours[i]) == expected);
        CHECK(picture.colours[i].reserved == 0);
    }
    // Rows of 50 bytes padded to 52, bottom-up: the first stored row is the bottom one.
    REQUIRE(picture.stride() == 52);
    REQUIRE(picture.bits.size() == 52 * 50);
    for (int y = 0; y < data::height; ++y)
        for (int x = 0; x < data::width; ++x)
            REQUIRE(picture.bits[std::size_t(data::height - 1 - y) * 52 + std::size_t(x)] == data::indices[y][x]);
}
