// The bitmap reader on small files written by the test itself.
#include "bitmap_reader.h"
#include "bmp_writer.h"
#include "test_support.h"

#include <doctest.h>

#include <climits>
#include <functional>
#include <string>

using namespace panyura::pictures;
using bmp_writer::Rgb;
using panyura::text::utf8;
using test_support::readError;
using test_support::rgb;

// A picture error that escapes a test shows its text.
REGISTER_EXCEPTION_TRANSLATOR(const PictureError& error) { return doctest::String(utf8(error.text()).c_str()); }

namespace {

const std::string streamRead = "ｽﾄﾘｰﾑからの読み込みｴﾗｰ";
const std::string invalid = "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です";
// Stands for success in the tables below, so that one comparison covers both accepted and refused
// files.
const std::string noError = "(no error)";

constexpr int W = 13;  // odd, so that every depth pads its rows
// More than the three and a half rows that the cut-short test keeps, so that test also has rows
// missing altogether.
constexpr int H = 7;

// Compares every pixel with what is expected; reports the first difference.
void checkPixels(const Picture& picture, int width, int height, const std::function<Rgb(int, int)>& expected)
{
    // The sizes are required, not just checked: with wrong ones the pixel loop would read outside
    // the picture.
    REQUIRE(picture.width == width);
    REQUIRE(picture.height == height);
    REQUIRE(picture.bits.size() == picture.stride() * static_cast<std::size_t>(height));
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb got = rgb(pixelColour(picture, x, y));
            // The counter goes up only on a mismatch, because && stops early on a match. The first
            // mismatch is reported with its place and the others are just counted, so a badly
            // decoded picture does not flood the output.
            if (got != expected(x, y) && wrong++ == 0) {
                INFO("first wrong pixel at x=" << x << " y=" << y);
                CHECK(got == expected(x, y));
            }
        }
    }
    CHECK(wrong == 0);
}

// Widens 5 bits to 8 by repeating the top bits at the bottom, so that full stays full: 31 gives
// 248 + 7 = 255, and 16 gives 128 + 4 = 132. The mask lets callers pass a word that is shifted but
// still has higher bits.
std::uint8_t widen5(std::uint32_t v) { return static_cast<std::uint8_t>(((v & 31) << 3) | ((v & 31) >> 2)); }
// The same for 6 bits, where two bits are left to fill: 63 gives 252 + 3 = 255, and 32 gives 128 +
// 2 = 130.
std::uint8_t widen6(std::uint32_t v) { return static_cast<std::uint8_t>(((v & 63) << 2) | ((v & 63) >> 4)); }

// One form of pixel data: how the test stores a pixel and what colour it must read as.
struct PixelForm {
    const char* name;
    std::uint16_t bitsPerPixel;
    std::uint32_t compression;
    std::vector<std::uint32_t> masks;  // bit fields only
    // A pure function of the position: fileOf packs its values into the file, and the checks call
    // it again to know what each pixel held.
    std::function<std::uint32_t(int, int)> stored;
    // Works out the colour without the reader's help, so that the two can disagree.
    std::function<Rgb(std::uint32_t)> colour;  // of a stored value
};

// Smaller depths use the start of this table: 2 entries at 1 bit, 16 at 4 bits.
const std::vector<Rgb> palette256 = test_support::distinctColours(256);

std::vector<PixelForm> pixelForms()
{
    // The remainder keeps the index inside the table of that depth. At 4 bits, x = 5 and y = 1
    // give 20 % 16 = 4. The name is left empty and filled in by the caller.
    auto indexed = [](int bits) {
        return PixelForm{"",
                         static_cast<std::uint16_t>(bits),
                         0,
                         {},
                         [bits](int x, int y) { return static_cast<std::uint32_t>(x * 3 + y * 5) % (1u << bits); },
                         [](std::uint32_t v) { return palette256[v]; }};
    };
    PixelForm one = indexed(1), four = indexed(4), eight = indexed(8);
    one.name = "1 bit";
    four.name = "4 bits";
    eight.name = "8 bits";
    // Spreads the position over all 32 bits; the unsigned factors make the products wrap
    // harmlessly. x = 1, y = 0 gives 0x9E2779B1, whose top byte is not zero, so a reader that let
    // the fourth byte into a colour would be caught.
    auto word = [](int x, int y) { return static_cast<std::uint32_t>(x * 0x9E3779B1u ^ y * 0x7F4A7C15u ^ (x << 20)); };
    // Laid out by hand: one case a line.
    // clang-format off
    return {
        one, four, eight,
        {"16 bits, 5-5-5", 16, 0, {}, [=](int x, int y) { return word(x, y) & 0xFFFF; },
         [](std::uint32_t v) { return Rgb{widen5(v >> 10), widen5(v >> 5), widen5(v)}; }},
        {"24 bits", 24, 0, {}, [=](int x, int y) { return word(x, y) & 0xFFFFFF; },
         [](std::uint32_t v) { return Rgb{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)}; }},
        {"32 bits, fourth byte ignored", 32, 0, {}, word,
         [](std::uint32_t v) { return Rgb{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)}; }},
        {"16 bits, 5-6-5 fields", 16, 3, {0xF800, 0x07E0, 0x001F}, [=](int x, int y) { return word(x, y) & 0xFFFF; },
         [](std::uint32_t v) { return Rgb{widen5(v >> 11), widen6(v >> 5), widen5(v)}; }},
        {"16 bits, 4-4-4 fields", 16, 3, {0x0F00, 0x00F0, 0x000F}, [=](int x, int y) { return word(x, y) & 0xFFFF; },
         [](std::uint32_t v) {
             // Multiplying by 17 repeats the four bits: 8 becomes 136 (0x88) and 15 becomes 255.
             return Rgb{std::uint8_t(((v >> 8) & 15) * 17), std::uint8_t(((v >> 4) & 15) * 17), std::uint8_t((v & 15) * 17)};
         }},
        {"32 bits, the usual fields (copied a pixel at a time)", 32, 3, {0x00FF0000, 0x0000FF00, 0x000000FF}, word,
         [](std::uint32_t v) { return Rgb{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)}; }},
        {"32 bits, fields in the top three bytes", 32, 3, {0xFF000000, 0x00FF0000, 0x0000FF00}, word,
         [](std::uint32_t v) { return Rgb{std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8)}; }},
        {"32 bits, 10-bit fields", 32, 3, {0x000003FF, 0x000FFC00, 0x3FF00000}, word,
         [](std::uint32_t v) {
             // Ten bits are narrowed by dropping the lowest two: 0x3FF gives 255, 0x200 gives 128.
             // Red is the lowest field here, so the channels must be found through the masks and
             // not by their usual place.
             return Rgb{std::uint8_t((v & 0x3FF) >> 2), std::uint8_t(((v >> 10) & 0x3FF) >> 2),
                        std::uint8_t(((v >> 20) & 0x3FF) >> 2)};
         }},
    };
    // clang-format on
}

// Wraps one pixel form in a W x H file. The sign of the height and the row order given to packRows
// must agree, or the picture would be upside down compared with what is expected.
bmp_writer::File fileOf(const PixelForm& form, std::uint32_t headerSize, bool topDown)
{
    bmp_writer::File f;
    f.headerSize = headerSize;
    f.width = W;
    f.height = topDown ? -H : H;
    f.bitsPerPixel = form.bitsPerPixel;
    f.compression = form.compression;
    f.masks = form.masks;
    // coloursUsed is left at 0, which asks the reader for the full table, so exactly that many
    // entries must be written: 16 for 4 bits. A shorter table would make it take pixels for
    // colours.
    if (form.bitsPerPixel <= 8) f.colours.assign(palette256.begin(), palette256.begin() + (1 << form.bitsPerPixel));
    f.pixels = bmp_writer::packRows(W, H, form.bitsPerPixel, topDown, form.stored);
    return f;
}

}  // namespace

TEST_CASE("the error texts are those of the error box")
{
    CHECK(utf8(error_text::streamRead) == "ｽﾄﾘｰﾑからの読み込みｴﾗｰ");
    CHECK(utf8(error_text::invalidBitmap) == "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です");
    // The doubled backslash in the middle of the path must come through unchanged.
    CHECK(utf8(error_text::cannotOpen(L"C:\\x\\\\cg\\1.bmp")) == "ﾌｧｲﾙ C:\\x\\\\cg\\1.bmp は開けません");
}

// Pairs each of the 11 pixel forms with each of the 7 headers. The five bit-field forms skip the
// 12-byte header, which leaves 72 files.
TEST_CASE("every depth and form of pixel data, with each header and row order")
{
    struct HeaderForm {
        const char* name;
        std::uint32_t size;
        bool topDown;
    };
    // Laid out by hand: one case a line.
    // clang-format off
    const HeaderForm headers[] = {
        {"12-byte header", 12, false},       {"40-byte header", 40, false},  {"40-byte header, top-down", 40, true},
        {"52-byte header", 52, false},       {"108-byte header", 108, false}, {"124-byte header", 124, false},
        {"124-byte header, top-down", 124, true},
    };
    // clang-format on
    for (const PixelForm& form : pixelForms()) {
        for (const HeaderForm& header : headers) {
            if (header.size == 12 && form.compression != 0) continue;  // that header has no compression field
            INFO((std::string(form.name) + ", " + header.name));
            bmp_writer::File f = fileOf(form, header.size, header.topDown);
            // The writer puts these masks inside the longer header. A reader that obeyed them
            // would show it in green: 0x03E0 is full green, 255, as 5-5-5, but only 31 of 63, or
            // 125, as 5-6-5.
            if (header.size > 40 && form.compression == 0 && form.bitsPerPixel == 16) {
                // Masks in a longer header count only with bit fields: this stays 5-5-5.
                f.masks = {0xF800, 0x07E0, 0x001F};
            }
            const Picture picture = readBitmap(bmp_writer::write(f));
            // The expected colours come from the form and not from the file, so the same check
            // serves both row orders.
            checkPixels(picture, W, H, [&](int x, int y) { return form.colour(form.stored(x, y)); });
        }
    }
}

TEST_CASE("what the window is given: plain rows GDI draws without masks")
{
    struct Case {
        std::uint16_t bitsPerPixel;
        std::uint32_t compression;
        // Left empty for most cases, as a file without pixel data is still read. The RLE cases
        // hold just the end-of-bitmap marker, 0 1.
        std::vector<std::uint8_t> pixels;
        int expectedBits;
    };
    // Laid out by hand: one case a line.
    // clang-format off
    const Case cases[] = {
        {1, 0, {}, 1},
        {4, 0, {}, 4},
        {4, 2, {0, 1}, 4},  // RLE4 becomes plain 4-bit rows
        {8, 0, {}, 8},
        {8, 1, {0, 1}, 8},  // RLE8 becomes plain 8-bit rows
        {16, 0, {}, 32},    // 16-bit pixels and bit fields become plain 32-bit pixels
        {16, 3, {}, 32},
        {24, 0, {}, 24},
        {32, 0, {}, 32},
        {32, 3, {}, 32},
    };
    // clang-format on
    for (const Case& c : cases) {
        INFO("bits " << c.bitsPerPixel << ", compression " << c.compression);
        bmp_writer::File f;
        f.width = 3;
        f.height = 2;
        f.bitsPerPixel = c.bitsPerPixel;
        f.compression = c.compression;
        // After a 40-byte header the reader takes three masks from the file, so they have to be
        // there. This test does not look at the colours they lead to.
        if (c.compression == 3) f.masks = {0xF800, 0x07E0, 0x001F};
        f.pixels = c.pixels;
        if (c.bitsPerPixel <= 8) f.colours = test_support::distinctColours(1 << c.bitsPerPixel);
        const Picture picture = readBitmap(bmp_writer::write(f));
        CHECK(picture.bitsPerPixel == c.expectedBits);
        // The count in the file is 0, so indexed depths get the full table, 16 entries at 4 bits
        // for instance, and deeper pixels get none.
        CHECK(picture.colours.size() == (c.bitsPerPixel <= 8 ? (1u << c.bitsPerPixel) : 0u));
        // The height is 2, so this asks for exactly two rows, even where the file held no pixels.
        CHECK(picture.bits.size() == picture.stride() * 2);
    }
}

TEST_CASE("colour table: the used count, or the full table when it is 0; at most 256 entries")
{
    SUBCASE("a used count shorter than the full table: the pixels follow it")
    {
        bmp_writer::File f;
        f.width = W;
        f.height = H;
        f.bitsPerPixel = 8;
        // Just 12 bytes of table are written. A reader that expected 256 entries would run through
        // the pixels and off the end of the file.
        f.coloursUsed = 3;
        f.colours = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
        // The remainder keeps each index inside the three entries; the subcase below covers one
        // that is not.
        f.pixels = bmp_writer::packRows(W, H, 8, false, [](int x, int y) { return std::uint32_t(x + y) % 3; });
        const Picture picture = readBitmap(bmp_writer::write(f));
        CHECK(picture.colours.size() == 3);
        checkPixels(picture, W, H, [&](int x, int y) { return f.colours[std::size_t(x + y) % 3]; });
    }
    SUBCASE("an index past the end of a short table reads as black")
    {
        bmp_writer::File f;
        f.width = 2;
        f.height = 1;
        f.bitsPerPixel = 8;
        f.coloursUsed = 1;
        f.colours = {{10, 20, 30}};
        // One row: index 0, index 200, then two bytes of padding. The table has a single entry, so
        // 200 points far past it.
        f.pixels = {0, 200, 0, 0};
        checkPixels(readBitmap(bmp_writer::write(f)), 2, 1, [](int x, int) {
            return x == 0 ? Rgb{10, 20, 30} : Rgb{0, 0, 0};
        });
    }
    SUBCASE("a table before 24-bit pixels is skipped and kept for the palette")
    {
        bmp_writer::File f;
        f.width = W;
        f.height = H;
        f.bitsPerPixel = 24;
        // Puts 20 bytes between the header and the pixels although 24-bit pixels need no table. If
        // they were not skipped, each pixel would be read from the wrong place.
        f.coloursUsed = 5;
        f.colours = test_support::distinctColours(5);
        // The values stay small enough to follow by hand: x = 12, y = 6 gives 12006, or 0x2EE6,
        // which reads as red 0, green 46, blue 230.
        f.pixels = bmp_writer::packRows(W, H, 24, false, [](int x, int y) { return std::uint32_t(x * 1000 + y); });
        const Picture picture = readBitmap(bmp_writer::write(f));
        CHECK(picture.colours.size() == 5);
        checkPixels(picture, W, H, [](int x, int y) {
            const std::uint32_t v = std::uint32_t(x * 1000 + y);
            return Rgb{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
        });
    }
    SUBCASE("a used count larger than the depth needs is read whole")
    {
        bmp_writer::File f;
        f.width = 4;
        f.height = 1;
        f.bitsPerPixel = 1;
        // One bit can reach two entries only, yet four are written. The pixels begin after all
        // four, so stopping at two would read colours as pixels.
        f.coloursUsed = 4;
        f.colours = test_support::distinctColours(4);
        f.pixels = {0x50, 0, 0, 0};  // 0 1 0 1
        checkPixels(readBitmap(bmp_writer::write(f)), 4, 1, [&](int x, int) { return f.colours[std::size_t(x % 2)]; });
    }
    SUBCASE("more than 256 entries are refused")
    {
        // The limit holds for 24 bits as well, where the table is not needed to find a colour.
        for (std::uint16_t bits : {8, 24}) {
            bmp_writer::File f;
            f.width = 1;
            f.height = 1;
            f.bitsPerPixel = bits;
            // One more than the limit; the full table of 256 is accepted in the other tests.
            f.coloursUsed = 257;
            f.colours = test_support::distinctColours(257);
            f.pixels = {0, 0, 0, 0};
            CHECK(readError(bmp_writer::write(f)) == invalid);
        }
    }
}

TEST_CASE("the failures and their texts")
{
    // A 2 x 2 picture at 8 bits: two rows of two pixels, each padded to 4 bytes, make the 8 pixel
    // bytes. The whole file has 14 + 40 + 1024 + 8 = 1086 bytes, the basis for the lengths at
    // which it is cut below.
    auto valid = [] {
        bmp_writer::File f;
        f.width = 2;
        f.height = 2;
        f.bitsPerPixel = 8;
        f.pixels.assign(8, 1);
        f.colours = test_support::distinctColours(256);
        return f;
    };
    // Starts from a new valid file each time, so a refusal can only come from the change made
    // here.
    auto with = [&](const std::function<void(bmp_writer::File&)>& change) {
        bmp_writer::File f = valid();
        change(f);
        return bmp_writer::write(f);
    };
    // Takes a copy of the bytes, so the same file can be cut at several lengths. The length must
    // not exceed the file's, as resize would then add zeros.
    auto cut = [](std::vector<std::uint8_t> bytes, std::size_t length) {
        bytes.resize(length);
        return bytes;
    };
    // Overwrites four bytes of a finished file, low byte first. The huge header size is set this
    // way because the writer would otherwise fill up the header to that size, almost 4 GiB.
    auto patch32 = [](std::vector<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        return bytes;
    };
    // With the table cleared the file is 14 + 40 bytes of headers, 12 bytes of masks, then pixels.
    // A cut at 14 + 40 + 8 therefore falls exactly before the third mask.
    auto bitfields40 = [&](bmp_writer::File& f) {
        f.bitsPerPixel = 16;
        f.compression = 3;
        f.colours.clear();
        f.masks = {0xF800, 0x07E0, 0x001F};
    };

    // Two kinds of failure are told apart: a file that ends before its headers, masks or table are
    // complete gives streamRead, and fields that make no sense give invalid. Running out of pixels
    // is neither: the cut at 14 + 40 + 4 * 256 = 1078, just after the table, is accepted, while
    // one at 1076, inside the last entry, is not.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::string text;
    };
    // Laid out by hand: one case a line.
    // clang-format off
    const Case cases[] = {
        {"the valid file itself", with([](auto&) {}), noError},
        {"shorter than the file header", cut(with([](auto&) {}), 13), streamRead},
        {"only the file header", cut(with([](auto&) {}), 14), streamRead},
        {"ends inside the information header", cut(with([](auto&) {}), 14 + 30), streamRead},
        {"ends inside the 12-byte header", cut(with([](auto& f) { f.headerSize = 12; }), 14 + 8), streamRead},
        {"a header longer than the file", patch32(with([](auto&) {}), 14, 0xFFFFFFF0), streamRead},
        {"ends inside the colour table", cut(with([](auto&) {}), 14 + 40 + 4 * 255 + 2), streamRead},
        {"ends inside the bit-field masks", cut(with(bitfields40), 14 + 40 + 8), streamRead},
        {"ends after the colour table, before any pixel", cut(with([](auto&) {}), 14 + 40 + 4 * 256), noError},
        {"does not begin with BM", [&] { auto b = with([](auto&) {}); b[1] = 'A'; return b; }(), invalid},
        {"plane count 0", with([](auto& f) { f.planes = 0; }), invalid},
        {"plane count 2", with([](auto& f) { f.planes = 2; }), invalid},
        {"plane count 2 in a 12-byte header", with([](auto& f) { f.headerSize = 12; f.planes = 2; }), invalid},
        {"header size 0", with([](auto& f) { f.headerSize = 0; }), invalid},
        {"header size 16", with([](auto& f) { f.headerSize = 16; }), invalid},
        {"header size 39", with([](auto& f) { f.headerSize = 39; }), invalid},
        {"0 bits per pixel", with([](auto& f) { f.bitsPerPixel = 0; }), invalid},
        {"2 bits per pixel", with([](auto& f) { f.bitsPerPixel = 2; }), invalid},
        {"64 bits per pixel", with([](auto& f) { f.bitsPerPixel = 64; }), invalid},
        {"JPEG compression", with([](auto& f) { f.compression = 4; }), invalid},
        {"PNG compression", with([](auto& f) { f.compression = 5; }), invalid},
        {"alpha bit fields", with([](auto& f) { f.bitsPerPixel = 32; f.compression = 6; }), invalid},
        {"unknown compression", with([](auto& f) { f.compression = 0x80000000; }), invalid},
        {"RLE8 at 4 bits", with([](auto& f) { f.bitsPerPixel = 4; f.compression = 1; }), invalid},
        {"RLE4 at 8 bits", with([](auto& f) { f.compression = 2; }), invalid},
        {"bit fields at 8 bits", with([](auto& f) { f.compression = 3; }), invalid},
        {"bit fields at 24 bits", with([](auto& f) { f.bitsPerPixel = 24; f.compression = 3; }), invalid},
        {"bit fields with a header too short to hold them", with([&](auto& f) { bitfields40(f); f.headerSize = 44; }),
         invalid},
        {"a negative width", with([](auto& f) { f.width = -2; }), invalid},
        {"the most negative width", with([](auto& f) { f.width = INT32_MIN; }), invalid},
        {"the most negative height", with([](auto& f) { f.height = INT32_MIN; }), invalid},
    };
    // clang-format on
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        CHECK(readError(c.file) == c.text);
    }
}

TEST_CASE("sizes are bounded before anything large is allocated")
{
    // Two limits are tried from both sides: 32768 pixels for each dimension, and 256 MiB for the
    // rows as the reader stores them. 8192 pixels of 32 bits are 32768 bytes a row, so 8192 rows
    // make exactly 256 MiB and one more is too many. At 1 bit a row of 32768 pixels has 4096
    // bytes, so the largest dimensions need only 128 MiB.
    struct Case {
        const char* name;
        std::int32_t width;
        std::int32_t height;
        std::uint16_t bitsPerPixel;
        std::string text;
    };
    // Laid out by hand: one case a line.
    // clang-format off
    const Case cases[] = {
        {"30000 x 30000 at 32 bits", 30000, 30000, 32, invalid},
        {"30000 x 30000 at 8 bits", 30000, 30000, 8, invalid},
        {"32768 pixels wide", 32768, 1, 1, noError},
        {"32769 pixels wide", 32769, 1, 1, invalid},
        {"32768 pixels high", 1, 32768, 1, noError},
        {"32769 pixels high", 1, 32769, 1, invalid},
        {"32769 pixels high, top-down", 1, -32769, 1, invalid},
        {"the widest and highest at 1 bit", 32768, 32768, 1, noError},       // 128 MiB
        {"256 MiB of pixels", 8192, 8192, 32, noError},
        {"one row more than 256 MiB", 8192, 8193, 32, invalid},
        {"16-bit pixels count as the 32-bit rows they become", 8192, 8193, 16, invalid},
        {"the largest dimensions, claimed by a tiny file", INT32_MAX, INT32_MAX, 24, invalid},
    };
    // clang-format on
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        // No pixels are added, so the files stay tiny and only the sizes in their headers can lead
        // to a refusal.
        bmp_writer::File f;
        f.width = c.width;
        f.height = c.height;
        f.bitsPerPixel = c.bitsPerPixel;
        // The table has to be complete, or the cases expected to succeed would fail with
        // streamRead instead.
        if (c.bitsPerPixel <= 8) f.colours = test_support::distinctColours(1 << c.bitsPerPixel);
        CHECK(readError(bmp_writer::write(f)) == c.text);
    }
}

TEST_CASE("short files that are no failure")
{
    SUBCASE("a file of length zero is an empty picture")
    {
        const Picture picture = readBitmap({});
        CHECK(picture.width == 0);
        CHECK(picture.height == 0);
        CHECK(picture.empty());
        CHECK(picture.bits.empty());
    }
    SUBCASE("bytes after the image are ignored")
    {
        for (const PixelForm& form : pixelForms()) {
            INFO(std::string(form.name));
            bmp_writer::File f = fileOf(form, 40, false);
            const Picture exact = readBitmap(bmp_writer::write(f));
            // The extra bytes are not zero, so any that were taken for pixels would change the
            // result.
            f.pixels.insert(f.pixels.end(), 999, 0xA5);
            const Picture longer = readBitmap(bmp_writer::write(f));
            CHECK(longer.bits == exact.bits);
        }
    }
    SUBCASE("pixel data cut short leaves the missing pixels zero")
    {
        for (const PixelForm& form : pixelForms()) {
            for (const bool topDown : {false, true}) {
                INFO((std::string(form.name) + (topDown ? ", top-down" : "")));
                bmp_writer::File f = fileOf(form, 40, topDown);
                // The same rounding up to four bytes as in packRows: at 24 bits, 13 pixels are 312
                // bits, which gives 40 bytes.
                const std::size_t stride = (std::size_t{W} * form.bitsPerPixel + 31) / 32 * 4;
                // At 24 bits this keeps 120 + 20 = 140 bytes.
                const std::size_t kept = stride * 3 + stride / 2;  // three rows and part of the fourth
                f.pixels.resize(kept);
                const Picture picture = readBitmap(bmp_writer::write(f));
                checkPixels(picture, W, H, [&](int x, int y) {
                    // The cut follows the order in the file, so bottom-up pictures lose their top
                    // rows and top-down ones their bottom rows.
                    const std::size_t fileRow = std::size_t(topDown ? y : H - 1 - y);
                    // The place in the file, in bits, just after this pixel. Counting in bits lets
                    // one formula serve the depths below 8 as well.
                    const std::size_t endBit = (fileRow * stride * 8) + std::size_t(x + 1) * form.bitsPerPixel;
                    // A pixel counts only if all its bits were kept. At 24 bits in file row 3, the
                    // pixel at x = 5 ends at bit 1104 of the 1120 kept and is read; x = 6 ends at
                    // 1128, so it must be zero although two of its bytes are there. For indexed
                    // forms zero means the first table entry, whatever its colour.
                    return form.colour(endBit <= kept * 8 ? form.stored(x, y) : 0);
                });
            }
        }
    }
}

namespace {

// An RLE file whose expected picture is written as rows of hexadecimal
// colour indices, top row first.
struct RleCase {
    const char* name;
    std::vector<std::uint8_t> data;
    std::vector<const char*> expected;
    // Changes only where the first decoded row goes; expected still lists the top row first.
    bool topDown = false;
};

// Builds an RLE file around the data and compares the result with the drawing. The size of the
// picture comes from the drawing too, so its rows must all have the same length and there must be
// at least one.
void checkRle(std::uint16_t bits, const RleCase& c)
{
    INFO(std::string(c.name));
    const int width = static_cast<int>(std::string(c.expected[0]).size());
    const int height = static_cast<int>(c.expected.size());
    bmp_writer::File f;
    f.width = width;
    f.height = c.topDown ? -height : height;
    f.bitsPerPixel = bits;
    // The compression value has to match the depth, 1 for 8 bits and 2 for 4 bits; the failure
    // test shows that the reader refuses the other pairings.
    f.compression = bits == 8 ? 1 : 2;
    // The colours are all different, so a wrong index cannot pass for the right one.
    f.colours = test_support::distinctColours(1 << bits);
    f.pixels = c.data;
    const Picture picture = readBitmap(bmp_writer::write(f));
    checkPixels(picture, width, height, [&](int x, int y) {
        // One character is one pixel, so the drawings can show indices up to 15 only, and the
        // 8-bit data keeps to those.
        const std::string digit(1, c.expected[std::size_t(y)][x]);
        return f.colours[std::stoul(digit, nullptr, 16)];
    });
}

}  // namespace

// Data fills the bottom row first. In the first case 3 5 gives 555; 0 3 copies 7 8 9 and skips a
// padding byte, since absolute runs take an even number of bytes; 0 0 ends the row at 555789. In
// the delta case 1 1 writes column 0, 0 2 3 1 moves three columns right and one row up to column
// 4, and 1 2 writes the 2 there. Pixels that the data passes over keep index 0.
TEST_CASE("RLE8: runs, absolute runs, deltas, clipping and data cut short")
{
    // Laid out by hand: one case a line.
    // clang-format off
    const RleCase cases[] = {
        {"runs, an odd absolute run with its padding, end of line, end of bitmap",
         {3, 5, 0, 3, 7, 8, 9, 0, 0, 0, 2, 1, 2, 2, 2, 3, 0, 0, 0, 1},
         {"000000", "000000", "112233", "555789"}},
        {"a delta moves right and up",
         {1, 1, 0, 2, 3, 1, 1, 2, 0, 1},
         {"000000", "000000", "000020", "100000"}},
        {"a run past the end of its row is clipped, not wrapped",
         {10, 4, 0, 0, 2, 6, 0, 1},
         {"000000", "000000", "660000", "444444"}},
        {"an absolute run past the end of its row is clipped",
         {0, 8, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 1, 9, 0, 1},
         {"000000", "000000", "900000", "123456"}},
        {"decoding goes on after clipping and stops at the end of bitmap",
         {10, 4, 0, 1, 0, 0, 0, 0, 3, 9, 0, 1},  // read as anything else, the end marker lets 9s into row 1
         {"000000", "000000", "000000", "444444"}},
        {"lines and deltas past the top are clipped",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 200, 3, 5, 0, 3, 1, 2, 3, 0, 0, 1},
         {"000000", "000000", "000000", "000000"}},
        {"deltas far past the right edge",
         {0, 2, 255, 0, 0, 2, 255, 0, 0, 2, 255, 0, 3, 5, 0, 0, 1, 7, 0, 1},
         {"000000", "000000", "700000", "000000"}},
        {"no end of bitmap", {2, 3}, {"000000", "000000", "000000", "330000"}},
        {"cut short inside an absolute run: the rest is blank",
         {3, 5, 0, 3, 7},
         {"000000", "000000", "000000", "555700"}},
        {"cut short inside a delta", {2, 1, 0, 2, 1}, {"000000", "000000", "000000", "110000"}},
        {"cut short inside a pair", {2, 1, 0}, {"000000", "000000", "000000", "110000"}},
        {"top-down",
         {3, 5, 0, 3, 7, 8, 9, 0, 0, 0, 2, 1, 2, 2, 2, 3, 0, 0, 0, 1},
         {"555789", "112233", "000000", "000000"},
         true},
    };
    // clang-format on
    for (const RleCase& c : cases) checkRle(8, c);
}

// Each byte holds two pixels, high nibble first: 5 0x12 gives 12121. Absolute runs count pixels,
// not bytes: 3 pixels take two bytes and need no padding, while 5 take three bytes and one of
// padding. In the odd-column case, b goes into the low nibble of the byte that already holds a, so
// writing whole bytes would lose a pixel.
TEST_CASE("RLE4: nibble runs, absolute runs, clipping and data cut short")
{
    // Laid out by hand: one case a line.
    // clang-format off
    const RleCase cases[] = {
        {"a run alternates its two nibbles",
         {5, 0x12, 0, 0, 3, 0x34, 0, 1},
         {"00000", "34300", "12121"}},
        {"absolute runs: an even byte count, and an odd one with its padding",
         {0, 3, 0x56, 0x70, 0, 0, 0, 5, 0x89, 0xAB, 0xC0, 0, 0, 0, 1, 0xF0, 0, 1},
         {"f0000", "89abc", "56700"}},
        {"a run past the end of its row is clipped",
         {7, 0x12, 0, 0, 1, 0xD0, 0, 1},
         {"00000", "d0000", "12121"}},
        {"an odd start column keeps the other nibble of the byte",
         {1, 0xA0, 1, 0xB0, 1, 0xC0, 0, 1},
         {"00000", "00000", "abc00"}},
        {"cut short inside an absolute run: the rest is blank",
         {0, 5, 0x89},
         {"00000", "00000", "89000"}},
        {"top-down",
         {5, 0x12, 0, 0, 3, 0x34, 0, 1},
         {"12121", "34300", "00000"},
         true},
    };
    // clang-format on
    for (const RleCase& c : cases) checkRle(4, c);
}

TEST_CASE("bitmapBytesUsed: how much of a file the reader can use, judged from its first bytes")
{
    constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
    // One MiB above the limit for pixels. An uncompressed picture of the full 256 MiB still fits
    // below it with its headers and table, so only the RLE estimate is cut here.
    constexpr std::uint64_t bound = 257 * MiB;
    // Makes files without pixel data: the function under test counts from the headers, so the
    // pixels themselves do not matter.
    auto file = [](std::uint32_t headerSize, std::int32_t width, std::int32_t height, std::uint16_t bits,
                   std::uint32_t compression, std::size_t colours) {
        bmp_writer::File f;
        f.headerSize = headerSize;
        f.width = width;
        f.height = height;
        f.bitsPerPixel = bits;
        f.compression = compression;
        f.colours = test_support::distinctColours(static_cast<int>(colours));
        // The masks after a 40-byte header take 12 bytes of the file and so belong to the expected
        // count.
        if (compression == 3) f.masks = {0xF800, 0x07E0, 0x001F};
        return f;
    };
    // Turns an exception into its text, so that refusals can be compared like other results. Only
    // PictureError is caught; anything else ends the test.
    auto errorOf = [](const std::function<void()>& step) -> std::string {
        try {
            step();
        } catch (const PictureError& error) {
            return utf8(error.text());
        }
        return noError;
    };
    // Hands over no more than the first bitmapHeadBytes, as a caller would that has not read the
    // rest of the file yet.
    auto used = [](const std::vector<std::uint8_t>& bytes) {
        const std::size_t head = std::min(bytes.size(), bitmapHeadBytes);
        return bitmapBytesUsed(std::span(bytes.data(), head));
    };

    SUBCASE("what the headers ask for, in a file longer than the head")
    {
        // The sums follow the order in the file: file header, information header, masks, table,
        // pixels. RLE data has no fixed length, so the longest useful form is counted: four bytes
        // a pixel, two a row and two at the end. For 13 x 7 that is (4 * 13 + 2) * 7 + 2 = 380
        // bytes.
        struct Case {
            const char* name;
            bmp_writer::File file;
            std::uint64_t used;  // 0: refused as an invalid bitmap
        };
        // Strides of a 13-pixel row: 4 bytes at 1 bit, 8 at 4, 16 at 8, 28 at 16, 40 at 24, 52 at 32.
        // Laid out by hand: one case a line.
        // clang-format off
        const Case cases[] = {
            {"8 bits, 256 colours", file(40, W, H, 8, 0, 256), 14 + 40 + 1024 + 16 * H},
            {"8 bits, top-down", file(40, W, -H, 8, 0, 256), 14 + 40 + 1024 + 16 * H},
            {"8 bits, a used-colour count of 2", [&] { auto f = file(40, W, H, 8, 0, 2); f.coloursUsed = 2; return f; }(),
             14 + 40 + 8 + 16 * H},
            {"1 bit", file(40, W, H, 1, 0, 2), 14 + 40 + 8 + 4 * H},
            {"4 bits, 12-byte header", file(12, W, H, 4, 0, 16), 14 + 12 + 48 + 8 * H},
            {"16 bits, no table", file(40, W, H, 16, 0, 0), 14 + 40 + 28 * H},
            {"16-bit bit fields after a 40-byte header", file(40, W, H, 16, 3, 0), 14 + 40 + 12 + 28 * H},
            {"24 bits", file(40, W, H, 24, 0, 0), 14 + 40 + 40 * H},
            {"32-bit bit fields inside a 124-byte header", file(124, W, H, 32, 3, 0), 14 + 124 + 52 * H},
            {"a 300-byte header, longer than the head", file(300, W, H, 24, 0, 0), 14 + 300 + 40 * H},
            {"RLE8: a delta per pixel, an end of line per row, the end marker",
             file(40, W, H, 8, 1, 256), 14 + 40 + 1024 + (4 * W + 2) * H + 2},
            {"RLE4", file(40, W, H, 4, 2, 16), 14 + 40 + 64 + (4 * W + 2) * H + 2},
            {"RLE8 as large as a picture may be: cut at the bound", file(40, 16384, 16384, 8, 1, 256), bound},
            {"8 bits as large as a picture may be", file(40, 16384, 16384, 8, 0, 256), 14 + 40 + 1024 + 256 * MiB},
            {"256 MiB of 32-bit pixels", file(40, 8192, 8192, 32, 0, 0), 14 + 40 + 256 * MiB},
            {"one row more than 256 MiB", file(40, 8192, 8193, 32, 0, 0), 0},
            {"32768 x 32768 x 32 bits, top-down", file(40, 32768, -32768, 32, 0, 0), 0},
            {"RLE8 beyond the pixel bound", file(40, 32768, 32768, 8, 1, 256), 0},
        };
        // clang-format on
        for (const Case& c : cases) {
            INFO(std::string(c.name));
            std::vector<std::uint8_t> bytes = bmp_writer::write(c.file);
            // Filled up to the length of the head, because a shorter file would be judged as one
            // that ends there.
            bytes.resize(std::max(bytes.size(), bitmapHeadBytes));  // the start of its pixels
            if (c.used == 0)
                CHECK(errorOf([&] { used(bytes); }) == invalid);
            else
                CHECK(used(bytes) == c.used);
        }
        std::vector<std::uint8_t> longHeader = bmp_writer::write(file(40, W, H, 24, 0, 0));
        longHeader.resize(bitmapHeadBytes);
        // Byte 17 is the highest of the header size, which starts at 14 with its lowest byte, so
        // 40 becomes 2 GiB and 40 bytes.
        longHeader[17] = 0x80;  // a header of 2 GiB
        CHECK(errorOf([&] { used(longHeader); }) == invalid);
    }
    SUBCASE("the bytes it counts are all the reader needs: the padding after them changes nothing")
    {
        for (const PixelForm& form : pixelForms()) {
            INFO(std::string(form.name));
            // fileOf writes complete rows and nothing after them, so the length of this file is
            // the count to expect.
            const std::vector<std::uint8_t> exact = bmp_writer::write(fileOf(form, 40, false));
            std::vector<std::uint8_t> padded = exact;
            padded.resize(exact.size() + 5000, 0xA5);
            // Required because the slice below is cut at this length.
            REQUIRE(used(padded) == exact.size());
            const Picture whole = readBitmap(padded);
            // Reads only the counted bytes. If the count were too small, the last pixels would be
            // zero and differ from those of the whole file.
            const Picture cut = readBitmap(std::span(padded.data(), exact.size()));
            CHECK(cut.bits == whole.bits);
            CHECK(cut.colours.size() == whole.colours.size());
        }
    }
    SUBCASE("a file shorter than the head is judged whole, with the reader's own texts")
    {
        const std::vector<std::uint8_t> tiny = bmp_writer::write(file(40, 1, 1, 24, 0, 0));
        REQUIRE(tiny.size() < bitmapHeadBytes);
        // One 24-bit pixel takes 3 bytes, padded to 4. The file itself ends after its 54 bytes of
        // headers, so the result is what the headers ask for and may be more than the file holds.
        CHECK(used(tiny) == 14 + 40 + 4);
        CHECK(bitmapBytesUsed({}) == 0);  // the empty picture
        // Ends six bytes into the information header. As the whole file is known here, that is a
        // read error and not an invalid bitmap.
        const std::vector<std::uint8_t> cutShort(tiny.begin(), tiny.begin() + 20);
        CHECK(errorOf([&] { used(cutShort); }) == streamRead);
        std::vector<std::uint8_t> notBitmap = tiny;
        notBitmap[0] = 'G';
        CHECK(errorOf([&] { used(notBitmap); }) == invalid);
    }
}

TEST_CASE("bitmapSize: the width and height the headers claim, before any room is made for the pixels")
{
    // Keeps at most the head of the file, and no pixels are written, so the size has to come from
    // the header fields alone.
    auto headOf = [](std::uint32_t headerSize, std::int32_t width, std::int32_t height, std::uint16_t bits) {
        bmp_writer::File f;
        f.headerSize = headerSize;
        f.width = width;
        f.height = height;
        f.bitsPerPixel = bits;
        f.colours = test_support::distinctColours(bits <= 8 ? 1 << bits : 0);
        std::vector<std::uint8_t> bytes = bmp_writer::write(f);
        bytes.resize(std::min(bytes.size(), bitmapHeadBytes));
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> head;
        // Wider than the fields in the file. The height is the number of rows, so a top-down file
        // with -7 is expected to give 7.
        std::int64_t width;
        std::int64_t height;
    };
    const Case cases[] = {
        {"bottom-up", headOf(40, W, H, 24), W, H},
        {"top-down, its rows counted", headOf(40, W, -H, 24), W, H},
        {"12-byte header", headOf(12, W, H, 8), W, H},
        {"32768 x 32768 at 1 bit, from a file of its headers only", headOf(40, 32768, 32768, 1), 32768, 32768},
        {"the empty file", {}, 0, 0},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        // The 32768 x 32768 case would need 128 MiB of pixels, yet a head with none of them is
        // enough to answer.
        const BitmapSize size = bitmapSize(c.head);
        CHECK(size.width == c.width);
        CHECK(size.height == c.height);
    }
    std::vector<std::uint8_t> notBitmap = headOf(40, W, H, 24);
    notBitmap[0] = 'G';
    // A head that is not a bitmap must throw; a size of 0 x 0 would look the same as the empty
    // file, which is accepted.
    CHECK_THROWS_AS(bitmapSize(notBitmap), PictureError);
}
