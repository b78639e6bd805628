/*
 * Both directions go through whole code points: utf8 joins surrogate pairs before encoding, and
 * fromUtf8 decodes a sequence, checks its value and splits it into a pair where wchar_t is 16 bits
 * wide.
 */
#pragma once
// Converts the program's wide strings (UTF-16 on Windows, UTF-32 elsewhere) to
// and from UTF-8 for the outputs that want it: the browser, tools and test messages.
#include <cstdint>
#include <string>
#include <string_view>

namespace panyura::text {

inline std::string utf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<std::uint32_t>(text[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            // Joins a pair and steps past its second half: D83D DE00 gives 0xF400 + 0x200 +
            // 0x10000 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(text[++i]) - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // The lead byte takes the top four bits, the next two bytes six each: U+3042 becomes
            // E3 81 82.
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

// Turns each byte that starts nothing valid into one U+FFFD.
inline std::wstring fromUtf8(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    for (std::size_t i = 0; i < bytes.size();) {
        const std::uint32_t lead = at(i);
        std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                             : lead >= 0xE0                ? 3
                             : lead >= 0xC2                ? 2
                                                           : 0;
        std::uint32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // Checked before the loop, so that a sequence cut off by the end of the input is never
        // read past it.
        bool valid = length > 0 && i + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            if ((at(i + k) & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (at(i + k) & 0x3F);
        }
        // Indexed by length: the least value that needs that many bytes. E0 80 AF decodes to 0x2F,
        // below 0x800, and is refused as overlong; surrogate values are refused too.
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))) valid = false;
        if (!valid) {
            out += static_cast<wchar_t>(0xFFFD);
            // Moves on by one byte only, so a good character behind a broken lead survives: E3 41
            // gives U+FFFD, then "A".
            ++i;
            continue;
        }
        // The reverse of the joining in utf8: U+1F600 less 0x10000 is 0xF600, which splits into
        // D83D and DE00.
        if (c >= 0x10000 && sizeof(wchar_t) == 2) {
            out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c);
        }
        i += length;
    }
    return out;
}

}  // namespace panyura::text
