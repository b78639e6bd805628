// libFuzzer target: any bytes through the bitmap reader. A crash, a sanitizer
// report, a picture whose layout does not hold together, or a file that reads
// otherwise when cut after the bytes bitmapBytesUsed counts, is a finding.
#include "bitmap_reader.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace panyura::pictures;

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

// What readBitmap makes of the bytes: the error's text, or the picture.
struct Outcome {
    std::wstring error;
    Picture picture;
};

Outcome read(std::span<const std::uint8_t> file)
{
    Outcome outcome;
    try {
        outcome.picture = readBitmap(file);
    } catch (const PictureError& error) {
        outcome.error = error.text();
        require(!outcome.error.empty());
    }
    return outcome;
}

bool isRunLength(std::span<const std::uint8_t> file)
{
    if (file.size() < 34) return false;
    const std::uint32_t headerSize = file[14] | (file[15] << 8) | (file[16] << 16) | (std::uint32_t{file[17]} << 24);
    if (headerSize < 40) return false;
    const std::uint32_t compression = file[30] | (file[31] << 8) | (file[32] << 16) | (std::uint32_t{file[33]} << 24);
    return compression == 1 || compression == 2;
}

// Cut after the bytes the headers can use, a file reads as it does whole. A
// run-length stream is the exception: one longer than any encoder writes
// (no-op deltas before its pixels) is cut at that length on purpose.
void checkBytesUsed(std::span<const std::uint8_t> file, const Outcome& whole)
{
    std::uint64_t used = 0;
    try {
        used = bitmapBytesUsed(file.first(std::min(file.size(), bitmapHeadBytes)));
    } catch (const PictureError&) {
        require(!whole.error.empty());  // refused from its headers: refused whole as well
        return;
    }
    if (used >= file.size() || isRunLength(file)) return;
    // A second large picture beside the first would only test the memory limits.
    if (whole.picture.bits.size() > (std::size_t{16} << 20)) return;
    const Outcome cut = read(file.first(static_cast<std::size_t>(used)));
    require(cut.error == whole.error);
    require(cut.picture.width == whole.picture.width && cut.picture.height == whole.picture.height);
    require(cut.picture.bits == whole.picture.bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Outcome whole = read({data, size});
    checkBytesUsed({data, size}, whole);
    if (!whole.error.empty()) return 0;
    const Picture& picture = whole.picture;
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
