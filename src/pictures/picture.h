#pragma once
// A picture as the window draws it: a device-independent bitmap in memory.
#include "user_error.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace panyura::pictures {

// Laid out as a Windows RGBQUAD, so a colour table can be handed to GDI as it is.
struct Colour {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
};

// Returns the bytes of one row of pixels, padded to a multiple of four as in a
// DIB. Why 64 bits: a header may claim more than a 32-bit size holds.
constexpr std::uint64_t rowStride(std::int64_t width, int bitsPerPixel)
{
    return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitsPerPixel) + 31) / 32 * 4;
}

// Pixel rows as in a bottom-up DIB: the bottom row first, each row padded to a
// multiple of four bytes. RLE files are decoded to plain rows of their depth;
// top-down files are turned bottom-up; 16-bit and bit-field pixels become plain
// 32-bit ones, so every picture is drawn without masks.
struct Picture {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;         // 1, 4, 8, 24 or 32; 0 for an empty picture
    std::vector<Colour> colours;  // the colour table, at most 256 entries
    std::vector<std::uint8_t> bits;

    bool empty() const { return width == 0 || height == 0; }
    std::size_t stride() const { return static_cast<std::size_t>(rowStride(width, bitsPerPixel)); }
};

// A picture that cannot be loaded, with the exact text the error box shows.
class PictureError : public text::UserError {
public:
    explicit PictureError(std::wstring text) : UserError(std::move(text), "picture error") {}
};

// The texts of the failures, exactly as the error box shows them.
namespace error_text {
inline constexpr std::wstring_view streamRead = L"ｽﾄﾘｰﾑからの読み込みｴﾗｰ";
inline constexpr std::wstring_view invalidBitmap = L"ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です";
// Returns "ﾌｧｲﾙ %s は開けません" with the path as built.
std::wstring cannotOpen(std::wstring_view path);
}  // namespace error_text

// Returns the colour of the pixel in column x of row y, counted from the top
// left. Indices past the end of the colour table are black.
Colour pixelColour(const Picture& picture, int x, int y);

// Returns the entry of a colour table closest to a colour (by squared distance
// in red, green and blue), the first of equals; the colour itself when the
// table is empty. Why: the stamp draws in these in a picture with a colour table.
Colour nearestColour(std::span<const Colour> table, Colour colour);

}  // namespace panyura::pictures
