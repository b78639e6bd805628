#pragma once
// Helpers shared by the picture tests.
#include "bitmap_reader.h"
#include "bmp_writer.h"

#include <ostream>
#include <string>
#include <vector>

namespace test_support {

// UTF-8 for doctest's messages; wchar_t is UTF-32 on Linux and UTF-16 on Windows.
inline std::string utf8(std::wstring_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<std::uint32_t>(text[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(text[++i]) - 0xDC00);
        }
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

// The error text a file gives, or "(no error)".
inline std::string readError(const std::vector<std::uint8_t>& file)
{
    try {
        panyura::pictures::readBitmap(file);
    } catch (const panyura::pictures::PictureError& error) {
        return utf8(error.text());
    }
    return "(no error)";
}

inline bmp_writer::Rgb rgb(const panyura::pictures::Colour& c) { return {c.red, c.green, c.blue}; }

// A colour table whose entries all differ.
inline std::vector<bmp_writer::Rgb> distinctColours(int count)
{
    std::vector<bmp_writer::Rgb> table;
    for (int i = 0; i < count; ++i)
        table.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>((i * 7 + 100) & 255)});
    return table;
}

}  // namespace test_support

namespace bmp_writer {
inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << '(' << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ')';
}
}  // namespace bmp_writer
