// Writes a small seed corpus for the bitmap reader's fuzz target: one tiny file
// of each form the reader knows, so the fuzzer starts from every branch.
#include "bmp_writer.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

// A 5-pixel-wide uncompressed file that callers then alter. A negative height asks for top-down
// rows, so its absolute value goes to packRows along with a flag.
bmp_writer::File base(std::uint16_t bits, std::uint32_t headerSize = 40, std::int32_t height = 3)
{
    bmp_writer::File f;
    f.headerSize = headerSize;
    // An odd width exercises row padding: at 24 bits a row is 15 bytes, padded to 16.
    f.width = 5;
    f.height = height;
    f.bitsPerPixel = bits;
    // Only depths up to 8 bits get a colour table, with 2, 16 or 256 entries.
    if (bits <= 8)
        for (int i = 0; i < (1 << bits); ++i)
            f.colours.push_back({std::uint8_t(i * 3), std::uint8_t(255 - i), std::uint8_t(i * 7)});
    f.pixels = bmp_writer::packRows(5, height < 0 ? -height : height, bits, height < 0, [](int x, int y) {
        return std::uint32_t(x * 0x1F3 + y * 0x7A1 + x * y * 0x10101);
    });
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_seeds FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    int written = 0;
    auto save = [&](const std::string& name, const bmp_writer::File& f) {
        const auto bytes = bmp_writer::write(f);
        std::ofstream out(folder + "/" + name + ".bmp", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A file that cannot be opened leaves the stream failed and is not counted; the folder
        // must already exist.
        written += out.good();
    };

    for (std::uint16_t bits : {1, 4, 8, 16, 24, 32}) {
        save("bits" + std::to_string(bits), base(bits));
        save("bits" + std::to_string(bits) + "-topdown", base(bits, 40, -3));
        // The 12-byte header has unsigned 16-bit sizes, so it has no top-down variant.
        save("bits" + std::to_string(bits) + "-os2", base(bits, 12));
    }
    auto fields16 = base(16);
    fields16.compression = 3;
    fields16.masks = {0xF800, 0x07E0, 0x001F};
    save("fields16", fields16);
    // With headers of 108 or 124 bytes the reader takes the masks from offset 40 inside the
    // header, not from after it as for fields16.
    auto fields32v5 = base(32, 124);
    fields32v5.compression = 3;
    fields32v5.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    save("fields32-v5", fields32v5);
    auto fields16v4 = base(16, 108, -3);
    fields16v4.compression = 3;
    fields16v4.masks = {0x7C00, 0x03E0, 0x001F};
    save("fields16-v4-topdown", fields16v4);

    auto rle8 = base(8);
    rle8.compression = 1;
    // Three 5s, then literals 7, 8, 9, whose 9 falls outside the width and is clipped, and a pad
    // byte. After the end of line, a delta of (1, 1) leads to the third row, where four 2s fill x
    // = 1 to 4.
    rle8.pixels = {3, 5, 0, 3, 7, 8, 9, 0, 0, 0, 0, 2, 1, 1, 4, 2, 0, 0, 0, 1};
    save("rle8", rle8);
    auto rle4 = base(4);
    rle4.compression = 2;
    // The run of five alternates nibbles: 1, 2, 1, 2, 1. Literals 4, 5, 6 take two bytes and need
    // no pad; the delta then moves to x = 4, so the second 7 is clipped.
    rle4.pixels = {5, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 2, 1, 0, 2, 0x77, 0, 1};
    save("rle4", rle4);
    auto used = base(8);
    used.coloursUsed = 3;
    // The table must shrink with the count, since the reader expects pixels right after the
    // entries the header claims.
    used.colours.resize(3);
    save("colours-used", used);

    std::cout << "make_seeds: " << written << " seeds in " << folder << "\n";
    return written > 0 ? 0 : 1;
}
