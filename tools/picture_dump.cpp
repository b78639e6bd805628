// picture-dump FILE OUT.ppm
//
// Reads FILE with the program's own bitmap reader and writes its pixels, top
// row first, as a binary PPM. On a failure prints the reader's error text
// (UTF-8) and exits with 1, so scripts can check both pixels and texts.
#include "bitmap_reader.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string toUtf8(const std::wstring& text)
{
    std::string out;
    for (const wchar_t wide : text) {
        const auto c = static_cast<std::uint32_t>(wide);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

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
        std::cerr << toUtf8(error.text()) << "\n";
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
