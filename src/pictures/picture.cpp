#include "picture.h"

#include "channel_mask.h"

namespace panyura::pictures {

std::wstring error_text::cannotOpen(std::wstring_view path)
{
    std::wstring text = L"ﾌｧｲﾙ ";
    text += path;
    text += L" は開けません";
    return text;
}

Colour pixelColour(const Picture& picture, int x, int y)
{
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return {};
    const std::size_t rowStart = static_cast<std::size_t>(picture.height - 1 - y) * picture.stride();
    if (rowStart + picture.stride() > picture.bits.size()) return {};
    const std::uint8_t* row = picture.bits.data() + rowStart;
    const auto column = static_cast<std::size_t>(x);

    auto indexed = [&](unsigned index) {
        return index < picture.colours.size() ? picture.colours[index] : Colour{};
    };
    auto fromMasks = [&](std::uint32_t pixel, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
        return Colour{ChannelMask(blue)(pixel), ChannelMask(green)(pixel), ChannelMask(red)(pixel), 0};
    };

    switch (picture.bitsPerPixel) {
    case 1: return indexed((row[column / 8] >> (7 - column % 8)) & 1u);
    case 4: return indexed((row[column / 2] >> (column % 2 ? 0 : 4)) & 15u);
    case 8: return indexed(row[column]);
    case 16: {
        const std::uint32_t pixel = row[2 * column] | (row[2 * column + 1] << 8);
        if (picture.bitfields) return fromMasks(pixel, picture.masks[0], picture.masks[1], picture.masks[2]);
        return fromMasks(pixel, 0x7C00, 0x03E0, 0x001F);
    }
    case 24: return Colour{row[3 * column], row[3 * column + 1], row[3 * column + 2], 0};
    case 32: {
        const std::uint8_t* p = row + 4 * column;
        if (picture.bitfields) {
            const std::uint32_t pixel = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
            return fromMasks(pixel, picture.masks[0], picture.masks[1], picture.masks[2]);
        }
        return Colour{p[0], p[1], p[2], 0};
    }
    default: return {};
    }
}

}  // namespace panyura::pictures
