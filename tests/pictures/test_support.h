#pragma once
// Helpers shared by the picture tests.
#include "bitmap_reader.h"
#include "bmp_writer.h"
#include "text.h"

#include <ostream>
#include <string>
#include <vector>

namespace test_support {

// The error text a file gives, or "(no error)".
inline std::string readError(const std::vector<std::uint8_t>& file)
{
    try {
        panyura::pictures::readBitmap(file);
    } catch (const panyura::pictures::PictureError& error) {
        return panyura::text::utf8(error.text());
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
