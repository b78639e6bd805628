// picture-dump FILE OUT.ppm
//
// Reads FILE with the program's own bitmap reader and writes its pixels, top
// row first, as a binary PPM. On a failure prints the reader's error text
// (UTF-8) and exits with 1, so scripts can check both pixels and texts.
#include "bitmap_reader.h"
#include "text.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

using panyura::text::utf8;

int main(int argc, char** argv)
{
    using namespace panyura::pictures;
    if (argc != 3) {
        std::cerr << "usage: picture-dump FILE OUT.ppm\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "picture-dump: cannot open " << argv[1] << "\n";
        return 2;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    Picture picture;
    try {
        picture = readBitmap(bytes);
    } catch (const PictureError& error) {
        std::cerr << utf8(error.text()) << "\n";
        return 1;
    }

    const int width = picture.empty() ? 0 : picture.width;
    const int height = picture.empty() ? 0 : picture.height;
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    ppm.reserve(ppm.size() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour c = pixelColour(picture, x, y);
            ppm += static_cast<char>(c.red);
            ppm += static_cast<char>(c.green);
            ppm += static_cast<char>(c.blue);
        }
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(ppm.data(), static_cast<std::streamsize>(ppm.size()));
    if (!out) {
        std::cerr << "picture-dump: cannot write " << argv[2] << "\n";
        return 2;
    }
    return 0;
}
