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
        while (width_ < 32 - shift_ && (mask_ >> shift_ >> width_) != 0) ++width_;
    }

    // A field narrower than eight bits is widened by repeating its bits, as GDI
    // and other decoders do (5-bit 31 is 255, 5-bit 3 is 24); a wider one keeps
    // its top eight bits. Masks with holes are taken from their lowest to their
    // highest bit, which keeps odd files harmless.
    std::uint8_t operator()(std::uint32_t pixel) const
    {
        if (width_ == 0) return 0;
        const std::uint32_t value = (pixel & mask_) >> shift_;
        if (width_ >= 8) return static_cast<std::uint8_t>(value >> (width_ - 8));
        std::uint32_t wide = 0;
        unsigned filled = 0;
        while (filled < 8) {
            wide = (wide << width_) | value;
            filled += width_;
        }
        return static_cast<std::uint8_t>(wide >> (filled - 8));
    }

private:
    std::uint32_t mask_;
    unsigned shift_ = 0;
    unsigned width_ = 0;
};

}  // namespace panyura::pictures
