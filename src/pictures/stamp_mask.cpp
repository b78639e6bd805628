/*
 * Wraps the included pixel rows in one shared mask and hands it out on an exact match of text and
 * height.
 */
#include "stamp_mask.h"

namespace panyura::pictures {

namespace {
#include "stamp_mask.inc"
}  // namespace

const StampMask* stampMask(std::wstring_view text, int pixels)
{
    // Built on the first call and kept until exit; the first row sets the width.
    static const StampMask mask{stamp_mask_data::text, stamp_mask_data::pixels,
                                static_cast<int>(stamp_mask_data::rows[0].size()),
                                static_cast<int>(std::size(stamp_mask_data::rows)), stamp_mask_data::rows};
    return text == mask.text && pixels == mask.pixels ? &mask : nullptr;
}

}  // namespace panyura::pictures
