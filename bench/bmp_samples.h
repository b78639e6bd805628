/*
 * Encodes one computed scene four ways: as 8-bit indices, 24-bit colour, RLE8 and 32-bit pixels
 * with masks. makeSamples appends each file front to back in one byte vector: header leaves the
 * file size and pixel offset at zero, then come the palette or masks and the rows, and finish
 * fills in both fields. sceneIndex supplies the pixels and scenePalette their colours, so the four
 * files show the same picture.
 */
#pragma once
// Bitmap files for the benchmarks, written here so every run measures the same
// bytes: a 300 x 300 scene in the forms the program meets.
#include <cstdint>
#include <string>
#include <vector>

namespace panyura::bench {

struct Sample {
    std::string name;
    std::vector<std::uint8_t> file;
};

// Low byte first, whatever the host's byte order: 300 goes out as 2C 01. Bits above the sixteenth
// are dropped.
inline void put16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Colour index of the scene at (x, y), y counted from the top: wall, floor,
// and a round body, so rows have long runs as drawn pictures do.
inline std::uint8_t sceneIndex(int x, int y)
{
    // The body is centred on (150, 160), and distances are compared squared to stay in integers.
    // From radius 66 up to 70 lies its black outline, index 2; inside that is index 3.
    const int dx = x - 150, dy = y - 160;
    if (dx * dx + dy * dy < 70 * 70) return (dx * dx + dy * dy < 66 * 66) ? 3 : 2;
    return y < 246 ? 0 : (y == 246 ? 2 : 1);
}

// Red, green, blue. The files store blue first, so the writers emit c[2], c[1], c[0].
inline const std::uint8_t scenePalette[4][3] = {{60, 125, 176}, {211, 179, 153}, {0, 0, 0}, {240, 240, 240}};

// Returns 54 bytes, a 14-byte file header and a 40-byte information header. A positive height
// means bottom-up rows, which is why the pixel loops run from y = h - 1 down to 0.
inline std::vector<std::uint8_t> header(int width, int height, int bpp, std::uint32_t compression,
                                        std::uint32_t colours, std::uint32_t imageSize)
{
    std::vector<std::uint8_t> f{'B', 'M'};
    put32(f, 0);
    put32(f, 0);
    put32(f, 0);
    put32(f, 40);
    put32(f, static_cast<std::uint32_t>(width));
    put32(f, static_cast<std::uint32_t>(height));
    put16(f, 1);
    put16(f, static_cast<unsigned>(bpp));
    put32(f, compression);
    put32(f, imageSize);
    put32(f, 2835);
    put32(f, 2835);
    put32(f, colours);
    put32(f, 0);
    return f;
}

// Call this last, because the size is taken from the vector as it stands. An offset of 1078 (54 +
// 256 * 4) is stored at byte 10 as 36 04 00 00.
inline void finish(std::vector<std::uint8_t>& f, std::size_t pixelOffset)
{
    const auto size = static_cast<std::uint32_t>(f.size());
    for (int i = 0; i < 4; ++i) f[2 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    for (int i = 0; i < 4; ++i) f[10 + i] = static_cast<std::uint8_t>(pixelOffset >> (8 * i));
}

inline std::vector<Sample> makeSamples()
{
    constexpr int w = 300, h = 300;
    std::vector<Sample> out;

    {  // 8 bits, 256-entry palette
        auto f = header(w, h, 8, 0, 256, 0);
        // The scene uses indices 0 to 3 only; repeating the four colours fills the table to its
        // full 1024 bytes.
        for (int i = 0; i < 256; ++i) {
            const auto* c = scenePalette[i % 4];
            f.insert(f.end(), {c[2], c[1], c[0], 0});
        }
        const std::size_t offset = f.size();
        for (int y = h - 1; y >= 0; --y) {
            for (int x = 0; x < w; ++x) f.push_back(sceneIndex(x, y));
            // Rows are padded to a multiple of four bytes. At width 300 this adds nothing, here or
            // for the 900-byte rows below.
            for (int p = w; p % 4; ++p) f.push_back(0);
        }
        finish(f, offset);
        out.push_back({"8-bit palette", f});
    }
    {  // 24 bits
        auto f = header(w, h, 24, 0, 0, 0);
        const std::size_t offset = f.size();
        for (int y = h - 1; y >= 0; --y) {
            for (int x = 0; x < w; ++x) {
                const auto* c = scenePalette[sceneIndex(x, y)];
                f.insert(f.end(), {c[2], c[1], c[0]});
            }
            for (int p = w * 3; p % 4; ++p) f.push_back(0);
        }
        finish(f, offset);
        out.push_back({"24-bit", f});
    }
    {  // RLE8
        auto f = header(w, h, 8, 1, 4, 0);
        for (const auto& c : scenePalette) f.insert(f.end(), {c[2], c[1], c[0], 0});
        const std::size_t offset = f.size();
        for (int y = h - 1; y >= 0; --y) {
            for (int x = 0; x < w;) {
                const std::uint8_t v = sceneIndex(x, y);
                // A run's count is one byte, so a plain row of 300 becomes runs of 255 and 45.
                int run = 1;
                while (x + run < w && run < 255 && sceneIndex(x + run, y) == v) ++run;
                f.push_back(static_cast<std::uint8_t>(run));
                f.push_back(v);
                x += run;
            }
            // A zero count starts an escape: 0, 0 ends a row, and 0, 1 after the last row ends the
            // bitmap.
            f.insert(f.end(), {0, 0});
        }
        f.insert(f.end(), {0, 1});
        finish(f, offset);
        out.push_back({"RLE8", f});
    }
    {  // 32 bits with bit-field masks
        // Compression 3 puts three masks, red, green and blue, straight after the 40-byte header,
        // so the pixels start at 66.
        auto f = header(w, h, 32, 3, 0, 0);
        put32(f, 0x00FF0000);
        put32(f, 0x0000FF00);
        put32(f, 0x000000FF);
        const std::size_t offset = f.size();
        for (int y = h - 1; y >= 0; --y) {
            for (int x = 0; x < w; ++x) {
                const auto* c = scenePalette[sceneIndex(x, y)];
                f.insert(f.end(), {c[2], c[1], c[0], 0});
            }
        }
        finish(f, offset);
        out.push_back({"32-bit bit fields", f});
    }
    return out;
}

}  // namespace panyura::bench
