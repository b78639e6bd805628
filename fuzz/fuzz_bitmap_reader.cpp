// libFuzzer target: any bytes through the bitmap reader. A crash, a sanitizer
// report, or a picture whose layout does not hold together is a finding.
#include "bitmap_reader.h"

#include <cstdlib>

using namespace panyura::pictures;

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Picture picture;
    try {
        picture = readBitmap({data, size});
    } catch (const PictureError& error) {
        require(!error.text().empty());
        return 0;
    }
    const int bpp = picture.bitsPerPixel;
    require(size == 0 || bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32);
    require(picture.width >= 0 && picture.width <= 32768 && picture.height >= 0 && picture.height <= 32768);
    require(picture.colours.size() <= 256);
    if (picture.empty()) {
        require(picture.bits.empty());
        return 0;
    }
    require(picture.bits.size() == picture.stride() * static_cast<std::size_t>(picture.height));

    // Read pixels as the window and picture-dump do: all of a small picture, the corners of a large one.
    unsigned sum = 0;
    if (static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) <= (1u << 16)) {
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) sum += pixelColour(picture, x, y).red;
    } else {
        for (int y : {0, picture.height - 1})
            for (int x : {0, picture.width - 1}) sum += pixelColour(picture, x, y).red;
    }
    return sum == 0xFFFFFFFFu;  // keeps the reads from being optimised away; never true
}
