#pragma once
// A tiny bitmap file writer for tests and fuzz seeds: it writes exactly the
// fields it is given, so a test can also make files that are wrong on purpose.
#include <cstdint>
#include <functional>
#include <vector>

namespace bmp_writer {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct File {
    std::uint32_t headerSize = 40;  // 12, 40, or longer (52, 108, 124 ...)
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows stored top row first
    std::uint16_t planes = 1;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    std::uint32_t coloursUsed = 0;
    std::vector<Rgb> colours;          // written as 3-byte entries after a 12-byte header, else 4-byte
    std::vector<std::uint32_t> masks;  // after a 40-byte header; inside a longer one at offset 40
    std::vector<std::uint8_t> pixels;  // the pixel data exactly as stored
};

inline void put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline std::vector<std::uint8_t> write(const File& f)
{
    std::vector<std::uint8_t> out{'B', 'M'};
    put32(out, 0);  // file size, filled in below
    put32(out, 0);
    put32(out, 0);  // pixel offset, filled in below
    const std::size_t headerStart = out.size();
    put32(out, f.headerSize);
    if (f.headerSize == 12) {
        put16(out, static_cast<std::uint32_t>(f.width));
        put16(out, static_cast<std::uint32_t>(f.height));
        put16(out, f.planes);
        put16(out, f.bitsPerPixel);
    } else {
        put32(out, static_cast<std::uint32_t>(f.width));
        put32(out, static_cast<std::uint32_t>(f.height));
        put16(out, f.planes);
        put16(out, f.bitsPerPixel);
        put32(out, f.compression);
        put32(out, static_cast<std::uint32_t>(f.pixels.size()));
        put32(out, 2835);
        put32(out, 2835);
        put32(out, f.coloursUsed);
        put32(out, 0);
        if (f.headerSize > 40) {
            for (std::uint32_t m : f.masks) put32(out, m);
            out.resize(headerStart + f.headerSize, 0);
        }
    }
    if (f.headerSize == 40)
        for (std::uint32_t m : f.masks) put32(out, m);
    for (const Rgb& c : f.colours) {
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        if (f.headerSize != 12) out.push_back(0);
    }
    const std::size_t pixelOffset = out.size();
    out.insert(out.end(), f.pixels.begin(), f.pixels.end());
    for (int i = 0; i < 4; ++i) {
        out[2 + i] = static_cast<std::uint8_t>(out.size() >> (8 * i));
        out[10 + i] = static_cast<std::uint8_t>(pixelOffset >> (8 * i));
    }
    return out;
}

// Uncompressed pixel rows in file order (bottom row first unless topDown),
// each padded to four bytes; value(x, y) gives the stored value of the pixel
// in column x, row y counted from the top: an index, or the raw 16/24/32-bit word.
inline std::vector<std::uint8_t> packRows(int width, int height, int bitsPerPixel, bool topDown,
                                          const std::function<std::uint32_t(int, int)>& value)
{
    const std::size_t stride = (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
    std::vector<std::uint8_t> out(stride * static_cast<std::size_t>(height), 0);
    for (int r = 0; r < height; ++r) {
        const int y = topDown ? r : height - 1 - r;
        std::uint8_t* row = out.data() + static_cast<std::size_t>(r) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = value(x, y);
            switch (bitsPerPixel) {
            case 1:
                row[x / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - x % 8));
                break;
            case 4:
                row[x / 2] |= static_cast<std::uint8_t>((v & 15) << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[x] = static_cast<std::uint8_t>(v);
                break;
            default:
                for (int b = 0; b < bitsPerPixel / 8; ++b)
                    row[static_cast<std::size_t>(x) * (bitsPerPixel / 8) + b] = static_cast<std::uint8_t>(v >> (8 * b));
            }
        }
    }
    return out;
}

}  // namespace bmp_writer
