#pragma once
// One colour channel of a bit-field pixel, widened to eight bits.
#include <array>
#include <cstdint>

namespace panyura::pictures {

class ChannelMask {
public:
    // A field narrower than eight bits is widened by repeating its bits, as GDI
    // and other decoders do (5-bit 31 is 255, 5-bit 3 is 24); a wider one keeps
    // its top eight bits. Masks with holes are taken from their lowest to their
    // highest bit, which keeps odd files harmless.
    explicit ChannelMask(std::uint32_t mask) : mask_(mask)
    {
        if (mask_ == 0) return;
        while (((mask_ >> shift_) & 1u) == 0) ++shift_;
        unsigned width = 0;
        while (width < 32 - shift_ && (mask_ >> shift_ >> width) != 0) ++width;
        if (width >= 8) {
            shift_ += width - 8;
            mask_ &= 0xFFu << shift_;  // the top eight bits of the field
            return;
        }
        narrow_ = true;
        for (std::uint32_t value = 0; value < (1u << width); ++value) {
            std::uint32_t wide = 0;
            unsigned filled = 0;
            while (filled < 8) {
                wide = (wide << width) | value;
                filled += width;
            }
            widened_[value] = static_cast<std::uint8_t>(wide >> (filled - 8));
        }
    }

    std::uint8_t operator()(std::uint32_t pixel) const
    {
        const std::uint32_t value = (pixel & mask_) >> shift_;
        return narrow_ ? widened_[value] : static_cast<std::uint8_t>(value);
    }

private:
    std::uint32_t mask_;
    unsigned shift_ = 0;
    bool narrow_ = false;
    std::array<std::uint8_t, 128> widened_{};
};

}  // namespace panyura::pictures
