// picture-dump FILE OUT.ppm
//
// Reads FILE as the program reads a picture file, with its own bitmap reader,
// and writes its pixels, top row first, as a binary PPM. Where the program
// would show an error box, prints the box's text (UTF-8) on stderr and exits
// with 1, so scripts can check both pixels and texts. Exits with 2 for wrong
// usage and for an output it cannot write.
#include "bitmap_reader.h"
#include "text.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace panyura::pictures;

// Returns the part of the file the reader can use. Refuses, as the program
// does, a file it cannot open (a folder included), one whose headers ask for
// more than any picture, and one it cannot read. Bytes after the picture are not read.
std::vector<std::uint8_t> readPictureBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::error_code ignored;
    if (!in || std::filesystem::is_directory(path, ignored))
        throw PictureError(error_text::cannotOpen(panyura::text::fromUtf8(path)));
    std::vector<std::uint8_t> head(bitmapHeadBytes);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    if (in.bad()) throw PictureError(std::wstring(error_text::streamRead));
    head.resize(static_cast<std::size_t>(in.gcount()));
    std::vector<std::uint8_t> bytes = bitmapFileBuffer(bitmapBytesUsed(head));
    in.clear();
    in.seekg(0, std::ios::beg);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) throw PictureError(std::wstring(error_text::streamRead));
    bytes.resize(static_cast<std::size_t>(in.gcount()));  // shorter than its headers say: decode what is there
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: picture-dump FILE OUT.ppm\n";
        return 2;
    }

    Picture picture;
    try {
        picture = readBitmap(readPictureBytes(argv[1]));
    } catch (const PictureError& error) {
        std::cerr << panyura::text::utf8(error.text()) << "\n";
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
