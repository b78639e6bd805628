#pragma once
// The scolding stamp as one bit a pixel: the pixels the Windows program draws,
// unsmoothed, under Wine, where its designed face maps to Ume P Gothic. Why:
// the browser draws these same pixels, so there the stamp depends on no font a
// device has nor on how it smooths text.
#include <span>
#include <string_view>

namespace panyura::pictures {

struct StampMask {
    std::wstring_view text;
    int pixels = 0;  // the font's character height, as the stamp asks for it
    int width = 0;   // the opaque box the text is drawn on
    int height = 0;
    std::span<const std::string_view> rows;  // top row first; '#' is ink, '.' the box

    bool ink(int x, int y) const { return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#'; }
};

// Returns the mask of this text at this character height; null for any other,
// since the program stamps no other.
const StampMask* stampMask(std::wstring_view text, int pixels);

}  // namespace panyura::pictures
