/*
 * Reads single pixels of a picture in memory and matches colours to a colour table, and words the
 * message for a file that will not open. Both lookups return plain values and report no errors: a
 * position outside the picture gives black.
 */
#include "picture.h"

namespace panyura::pictures {

std::wstring error_text::cannotOpen(std::wstring_view path)
{
    std::wstring text = L"ﾌｧｲﾙ ";
    text += path;
    text += L" は開けません";
    return text;
}

Colour nearestColour(std::span<const Colour> table, Colour colour)
{
    long best = -1;
    Colour found = colour;
    for (const Colour& entry : table) {
        const long dr = long{entry.red} - colour.red;
        const long dg = long{entry.green} - colour.green;
        const long db = long{entry.blue} - colour.blue;
        const long distance = dr * dr + dg * dg + db * db;
        // The negative start value lets the first entry in; after that the strict comparison keeps
        // the earlier of two equally close entries.
        if (best < 0 || distance < best) {
            best = distance;
            found = Colour{entry.blue, entry.green, entry.red, 0};
        }
    }
    return found;
}

Colour pixelColour(const Picture& picture, int x, int y)
{
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return {};
    const std::size_t rowStart = static_cast<std::size_t>(picture.height - 1 - y) * picture.stride();
    // The whole row must lie inside bits, so the depth cases below can index it unchecked.
    if (rowStart + picture.stride() > picture.bits.size()) return {};
    const std::uint8_t* row = picture.bits.data() + rowStart;
    const auto column = static_cast<std::size_t>(x);

    auto indexed = [&](unsigned index) { return index < picture.colours.size() ? picture.colours[index] : Colour{}; };

    switch (picture.bitsPerPixel) {
    case 1:
        // The leftmost pixel is the highest bit: column 10 is in byte 1, shifted right by 5.
        return indexed((row[column / 8] >> (7 - column % 8)) & 1u);
    case 4:
        return indexed((row[column / 2] >> (column % 2 ? 0 : 4)) & 15u);
    case 8:
        return indexed(row[column]);
    case 24:
        return Colour{row[3 * column], row[3 * column + 1], row[3 * column + 2], 0};
    case 32:
        return Colour{row[4 * column], row[4 * column + 1], row[4 * column + 2], 0};
    default:
        return {};
    }
}

}  // namespace panyura::pictures
