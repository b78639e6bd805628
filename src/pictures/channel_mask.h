#pragma once
// One colour channel of a bit-field pixel, widened to eight bits.
#include <cstdint>

namespace panyura::pictures {

class ChannelMask {
public:
    explicit ChannelMask(std::uint32_t mask) : mask_(mask)
    {
        if (mask_ == 0) return;
        while (((mask_ >> shift_) & 1u) == 0) ++shift_;
        max_ = mask_ >> shift_;
    }

    // Scales the field to 0..255 with rounding, so a 5-bit 31 and a 6-bit 63
    // are both full white. Masks need not be contiguous: the bits under the
    // mask are taken as one number, which keeps odd files harmless.
    std::uint8_t operator()(std::uint32_t pixel) const
    {
        if (max_ == 0) return 0;
        const std::uint64_t value = (pixel & mask_) >> shift_;
        return static_cast<std::uint8_t>((value * 255u + max_ / 2) / max_);
    }

private:
    std::uint32_t mask_;
    unsigned shift_ = 0;
    std::uint64_t max_ = 0;
};

}  // namespace panyura::pictures
