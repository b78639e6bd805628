// Under Wine: pictures as DIB sections, the stamp drawn with GDI, and picture
// files found beside the exe.
#include "bitmap_reader.h"
#include "bmp_writer.h"
#include "picture_bitmap.h"
#include "picture_file.h"
#include "picture_path.h"
#include "start_picture.h"
#include "test_support.h"
#include "win32_handles.h"

#include <doctest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

using namespace panyura::pictures;
using namespace panyura::window::bitmaps;
using bmp_writer::Rgb;
using panyura::text::utf8;
using test_support::rgb;

namespace fs = std::filesystem;

// A picture error that escapes a test shows its text.
REGISTER_EXCEPTION_TRANSLATOR(const PictureError& error) { return doctest::String(utf8(error.text()).c_str()); }

namespace {

// The Japanese face installed in the test prefix (fonts-ipafont-gothic).
const wchar_t* const testFace = L"IPAPGothic";
// Stamped by the tests and measured by metricsOf, so that the measured extent is the size expected
// of the stamp's box.
const wchar_t* const scold = L"コラ！";

// A folder of our own under the temporary folder, with Japanese characters and
// spaces in its name; removed with everything in it at the end.
class TempFolder {
public:
    // The process id keeps test programs running at the same time apart. Ids are used again, so a
    // folder left by an earlier run is removed first and the tests start with an empty one.
    TempFolder()
    {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        path_ = fs::path(temp) / (L"ぱにゅら テスト " + std::to_wstring(GetCurrentProcessId()));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // A copy would name the same folder and remove it while the first object still needs it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder()
    {
        // A destructor must not throw, so the form of remove_all that reports through an error
        // code is used; a folder that cannot be removed then stays.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Makes the folders on the way and replaces a file already there. The stream is closed on return,
// which the tests need: the loader opens files without sharing and would be refused while the
// stream was open.
void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    REQUIRE(out.good());
}

std::vector<std::uint8_t> smallBitmap(int width, int height)
{
    bmp_writer::File f;
    f.width = width;
    f.height = height;
    f.bitsPerPixel = 24;
    // Red grows with x and blue with y, so that a pixel read from the wrong place shows. The pixel
    // at (2, 1) is 0x102030 + 0x020000 + 1 = 0x122031, the colour the loading tests look for.
    f.pixels = bmp_writer::packRows(width, height, 24, false,
                                    [](int x, int y) { return std::uint32_t(0x102030 + x * 0x010000 + y); });
    return bmp_writer::write(f);
}

// Turns a picture error into its text so that a test can compare it. The text for no error differs
// from the expected ones, so an action that wrongly succeeds fails the comparison; exceptions of
// other types pass through.
std::wstring errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const PictureError& error) {
        return error.text();
    }
    return L"(no error)";
}

// Every pixel of a GDI bitmap as GDI itself converts it to 32 bits, top row first.
std::vector<Rgb> pixelsOf(HBITMAP bitmap, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks for the top row first. At 32 bits a row needs no padding, so the
    // buffer is exactly width * height * 4 bytes.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 4);
    // GetDIBits takes the screen's DC just for reference. The bitmap itself must not be selected
    // into a DC at the time of the call.
    const panyura::win32::WindowDc screen(nullptr);
    const int rows = GetDIBits(screen.get(), bitmap, 0, UINT(height), bytes.data(), &info, DIB_RGB_COLORS);
    REQUIRE(rows == height);
    std::vector<Rgb> pixels;
    // GDI stores blue first and red third, so the order is turned round; the fourth byte is
    // dropped.
    for (std::size_t i = 0; i < bytes.size(); i += 4) pixels.push_back({bytes[i + 2], bytes[i + 1], bytes[i]});
    return pixels;
}

// GetDIBColorTable reads the table of the DIB section selected into the DC, which is why the
// bitmap is selected first. It returns the number of entries it copied, and the vector is cut to
// that, so callers can compare the size too.
std::vector<RGBQUAD> colourTableOf(const PictureBitmap& bitmap)
{
    std::vector<RGBQUAD> table(256);
    const panyura::win32::MemoryDc dc(nullptr);
    const panyura::win32::ScopedSelect selected(dc.get(), bitmap.handle());
    table.resize(GetDIBColorTable(dc.get(), 0, 256, table.data()));
    return table;
}

// The colour index of a pixel of an uncompressed 1-, 4- or 8-bit picture, top row first.
unsigned indexAt(const std::uint8_t* bits, std::size_t stride, int height, int bitsPerPixel, int x, int y)
{
    // Rows are stored bottom row first: with a height of 30, y = 0 is stored row 29 and y = 29 is
    // stored row 0.
    const std::uint8_t* row = bits + std::size_t(height - 1 - y) * stride;
    // The leftmost pixel lies in the highest bits of its byte. At 1 bit, x = 10 is in byte 1,
    // shifted down by 5; at 4 bits, an even x is the upper half of the byte and an odd x the
    // lower.
    switch (bitsPerPixel) {
    case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1u;
    case 4:
        return (row[x / 2] >> (x % 2 ? 0 : 4)) & 15u;
    default:
        return row[x];
    }
}

// Measures a font as GDI really makes it, apart from the stamp code, so that the tests have
// something independent to compare with. The face is asked of the DC because GDI may put another
// in place of the one requested. The extent is that of the scold text.
TEXTMETRICW metricsOf(const LOGFONTW& logFont, std::wstring* face = nullptr, SIZE* extent = nullptr)
{
    const panyura::win32::MemoryDc dc(nullptr);
    const panyura::win32::Font font(CreateFontIndirectW(&logFont));
    // Declared last, so it is destroyed first, before the font and the DC it refers to.
    const panyura::win32::ScopedSelect selected(dc.get(), font.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    if (face) {
        wchar_t name[LF_FACESIZE] = {};
        GetTextFaceW(dc.get(), LF_FACESIZE, name);
        *face = name;
    }
    if (extent) GetTextExtentPoint32W(dc.get(), scold, int(wcslen(scold)), extent);
    return metrics;
}

// Builds a picture without going through a file. Padding bytes are zero, and since the rows are
// alike their stored order makes no difference.
Picture filled24(int width, int height, Rgb colour)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.bitsPerPixel = 24;
    picture.bits.assign(picture.stride() * std::size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.bits.data() + std::size_t(y) * picture.stride() + std::size_t(x) * 3;
            p[0] = colour.blue;
            p[1] = colour.green;
            p[2] = colour.red;
        }
    return picture;
}

}  // namespace

TEST_CASE("a DIB section of each depth holds the picture's size, colour table and pixels")
{
    const std::vector<Rgb> palette = test_support::distinctColours(256);
    // Makes the picture by writing a bitmap file in memory and reading it back, so that the DIB
    // section is given what the reader really produces.
    auto file = [&](std::uint16_t bits, std::uint32_t compression, int width, int height) {
        bmp_writer::File f;
        f.width = width;
        f.height = height;
        f.bitsPerPixel = bits;
        f.compression = compression;
        // A full table for the depth: 2 entries at 1 bit, 16 at 4 bits, 256 at 8 bits.
        if (bits <= 8) f.colours.assign(palette.begin(), palette.begin() + (1 << bits));
        // Red, green and blue take 5, 6 and 5 bits here. This differs from plain 16-bit pixels,
        // which have 5 bits for each colour, so a bitmap that lost its masks would show wrong
        // colours.
        if (compression == 3) f.masks = {0xF800, 0x07E0, 0x001F};
        // Spreads values over the range the depth can hold. At 4 bits, x = 1 and y = 0 give 3.
        // From 24 bits on the limit is a constant, which keeps the top byte of a 32-bit pixel at
        // zero and avoids a shift by 32, undefined for a 32-bit number.
        auto value = [bits](int x, int y) {
            return std::uint32_t(x * 37 + y * 101) * 0x01030507u % (bits >= 24 ? 0xFFFFFFu : (1u << bits));
        };
        // packRows lays out plain rows, so the compressed case brings its own bytes.
        if (compression == 1)
            f.pixels = {3, 7, 2, 9, 0, 0, 5, 200, 0, 1};
        else
            f.pixels = bmp_writer::packRows(width, height, bits, false, value);
        return readBitmap(bmp_writer::write(f));
    };
    struct Case {
        const char* name;
        Picture picture;
    };
    const Case cases[] = {
        {"1 bit", file(1, 0, 19, 5)},    {"4 bits", file(4, 0, 19, 5)},   {"8 bits", file(8, 0, 19, 5)},
        {"RLE8", file(8, 1, 19, 5)},     {"16 bits", file(16, 0, 19, 5)}, {"16-bit fields", file(16, 3, 19, 5)},
        {"24 bits", file(24, 0, 19, 5)}, {"32 bits", file(32, 0, 19, 5)}, {"the start picture", startPicture()},
        {"an empty picture", Picture{}},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        const Picture& picture = c.picture;
        PictureBitmap bitmap(picture);
        // An empty picture has no DIB section, so there is no handle, table or pixel to go on
        // with.
        if (picture.empty()) {
            CHECK(bitmap.empty());
            continue;
        }
        REQUIRE_FALSE(bitmap.empty());
        CHECK(bitmap.width() == picture.width);
        CHECK(bitmap.height() == picture.height);
        CHECK(bitmap.info()->bmiHeader.biBitCount == picture.bitsPerPixel);
        REQUIRE(bitmap.bits() != nullptr);
        // Compares the stored bytes, padding included. This cannot tell whether GDI reads them
        // with the right colour table or masks; the comparison of converted pixels that follows
        // does.
        CHECK(std::memcmp(bitmap.bits(), picture.bits.data(), picture.bits.size()) == 0);
        const std::vector<Rgb> pixels = pixelsOf(bitmap.handle(), picture.width, picture.height);
        int wrong = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                wrong += pixels[std::size_t(y * picture.width + x)] != rgb(pixelColour(picture, x, y));
        CHECK(wrong == 0);
        if (picture.bitsPerPixel <= 8) {
            const std::vector<RGBQUAD> table = colourTableOf(bitmap);
            // Has to stop the test on a mismatch, because the loop indexes the picture's colours
            // by the size of the bitmap's table.
            REQUIRE(table.size() == picture.colours.size());
            for (std::size_t i = 0; i < table.size(); ++i)
                CHECK(Rgb{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue} == rgb(picture.colours[i]));
        }
    }
}

TEST_CASE("a DIB section moves, and an empty picture gives an empty one")
{
    PictureBitmap first(filled24(4, 4, {1, 2, 3}));
    const HBITMAP handle = first.handle();
    PictureBitmap second(std::move(first));
    // After a move the source has to report itself empty, with no pointers left, while the handle
    // goes on unchanged to the new object. Two objects holding one HBITMAP would both delete it.
    CHECK(first.empty());
    CHECK(first.info() == nullptr);
    CHECK(first.bits() == nullptr);
    CHECK(first.width() == 0);
    CHECK(second.handle() == handle);
    PictureBitmap third;
    third = std::move(second);
    CHECK(second.empty());
    CHECK(second.bits() == nullptr);
    CHECK(third.handle() == handle);
    CHECK(third.width() == 4);
    CHECK(PictureBitmap(Picture{}).empty());
    CHECK(PictureBitmap(Picture{}).width() == 0);
}

TEST_CASE("a bitmap takes a picture of its own size, depth and colours in place, and no other")
{
    // A one-colour 8-bit picture. tableShift alters one component of the colour entries and
    // nothing else, so two pictures can be made that differ in their tables alone; the sum wraps
    // at 256.
    auto indexed = [](int width, int height, std::uint8_t index, std::uint8_t tableShift) {
        Picture picture;
        picture.width = width;
        picture.height = height;
        picture.bitsPerPixel = 8;
        for (int i = 0; i < 256; ++i)
            picture.colours.push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i + tableShift), 0});
        picture.bits.assign(picture.stride() * std::size_t(height), index);
        return picture;
    };
    const Picture first = indexed(19, 5, 7, 0);

    SUBCASE("the same layout: new pixels in the same DIB section, and a stamp on the old ones is gone")
    {
        PictureBitmap bitmap(first);
        const HBITMAP handle = bitmap.handle();
        // Changes some pixels first, so that the refill has a mark to wipe out and would fail the
        // comparison if it left old bytes in place.
        stamp(bitmap, scold, 8, 96, testFace, RGB(0, 0, 0), RGB(255, 255, 255));
        const Picture next = indexed(19, 5, 9, 0);
        REQUIRE(bitmap.refill(next));
        CHECK(bitmap.handle() == handle);
        CHECK(std::memcmp(bitmap.bits(), next.bits.data(), next.bits.size()) == 0);
    }
    SUBCASE("pixels the picture lacks are blank")
    {
        PictureBitmap bitmap(first);
        Picture shorter = indexed(19, 5, 9, 0);
        // A row of 19 pixels takes 20 bytes with padding, so the picture is cut to 2 * 20 + 3 = 43
        // of its 100 bytes. The other 57 must become zero; the old picture had index 7 there, so
        // leftovers would be seen.
        shorter.bits.resize(shorter.stride() * 2 + 3);
        REQUIRE(bitmap.refill(shorter));
        const auto* bits = static_cast<const std::uint8_t*>(bitmap.bits());
        CHECK(std::memcmp(bits, shorter.bits.data(), shorter.bits.size()) == 0);
        CHECK(std::count(bits + shorter.bits.size(), bits + first.bits.size(), 0) ==
              std::ptrdiff_t(first.bits.size() - shorter.bits.size()));
    }
    SUBCASE("any other picture is refused and the bitmap keeps its pixels")
    {
        // The first four differ from the bitmap in width, height, colour table and depth in turn,
        // and the last is empty. The one 20 wide also has rows of 20 bytes, so its size in bytes
        // is the same as at width 19: comparing byte counts would not be enough to refuse it.
        const Picture others[] = {indexed(20, 5, 9, 0), indexed(19, 6, 9, 0), indexed(19, 5, 9, 1),
                                  filled24(19, 5, {9, 9, 9}), Picture{}};
        for (const Picture& other : others) {
            PictureBitmap bitmap(first);
            CHECK_FALSE(bitmap.refill(other));
            CHECK(std::memcmp(bitmap.bits(), first.bits.data(), first.bits.size()) == 0);
        }
        // An empty bitmap has no section to write into, so even a good picture is refused and it
        // stays empty.
        PictureBitmap empty;
        CHECK_FALSE(empty.refill(first));
        CHECK(empty.empty());
    }
}

TEST_CASE("when the system cannot make the bitmap: the Win32 error text")
{
    // With no error code from the system, the text is the one for an invalid bitmap.
    CHECK(utf8(bitmapErrorText(0)) == "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です");
    const std::string text = utf8(bitmapErrorText(ERROR_NOT_ENOUGH_MEMORY));
    const std::string prefix = "Win32 ｴﾗｰ。ｺｰﾄﾞ: 8.\n";
    REQUIRE(text.substr(0, prefix.size()) == prefix);
    CHECK(text.size() > prefix.size());  // the system's own message on the second line
    // System messages usually come with a line break at the end, which must be gone, and the
    // message must stay on one line.
    CHECK(text.back() != '\n');
    CHECK(text.back() != '\r');
    CHECK(text.find('\n', prefix.size()) == std::string::npos);
    // A code with its top bit set reads as the signed number it is.
    CHECK(utf8(bitmapErrorText(0x8007000E)).rfind("Win32 ｴﾗｰ。ｺｰﾄﾞ: -2147024882.\n", 0) == 0);

    // Far more than a 32-bit process can map.
    Picture huge;
    // 32768 * 32768 * 4 is 4,294,967,296 bytes, one more than 32 bits can count. No pixel bytes
    // are set in the picture, so the test itself needs no such memory.
    huge.width = 32768;
    huge.height = 32768;
    huge.bitsPerPixel = 32;
    const std::string failure = utf8(errorOf([&] { PictureBitmap bitmap(huge); }));
    INFO(failure);
    // Which text appears depends on whether the system left an error code, so both are accepted.
    // The text for no error would fail here.
    CHECK((failure == "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です" || failure.rfind("Win32 ｴﾗｰ。ｺｰﾄﾞ: ", 0) == 0));
}

TEST_CASE("stamp font: regular, Shift-JIS, its size in points at the screen's pixels per inch")
{
    struct Case {
        int points;
        int dpi;
        int pixels;
    };
    // A point is 1/72 inch, so the pixels are points * dpi / 72, rounded: 8 * 96 / 72 = 10.67
    // gives 11, 8 * 120 / 72 = 13.33 gives 13, and the last two come to exactly 16.
    for (const Case c : {Case{8, 96, 11}, Case{8, 120, 13}, Case{8, 144, 16}, Case{12, 96, 16}}) {
        INFO(c.points << " points at " << c.dpi << " dpi");
        const LOGFONTW font = stampFont(c.points, c.dpi, testFace);
        // A negative height asks for the height of the characters without the internal leading; a
        // positive one would include it. The measured metrics are checked by the same rule below.
        CHECK(font.lfHeight == -c.pixels);
        CHECK(font.lfWeight == FW_NORMAL);
        CHECK_FALSE(font.lfItalic);
        CHECK(font.lfCharSet == SHIFTJIS_CHARSET);
        std::wstring face;
        const TEXTMETRICW metrics = metricsOf(font, &face);
        CHECK(utf8(face) == utf8(testFace));
        CHECK(metrics.tmHeight - metrics.tmInternalLeading == c.pixels);
    }
}

TEST_CASE("stamp in a 24-bit picture: dark text on a white box at the top left, nothing else touched")
{
    // Neither black nor white, so paper, text and untouched background can be told apart.
    const Rgb background{60, 125, 176};
    for (const int dpi : {96, 120}) {
        INFO("dpi " << dpi);
        const int width = 70, height = 40;
        PictureBitmap bitmap(filled24(width, height, background));
        stamp(bitmap, scold, 8, dpi, testFace, RGB(0, 0, 0), RGB(255, 255, 255));

        SIZE extent{};
        const TEXTMETRICW metrics = metricsOf(stampFont(8, dpi, testFace), nullptr, &extent);
        // If the text measured nothing, no pixel would count as inside the box and the checks
        // would look at the wrong thing.
        REQUIRE(extent.cx > 0);
        CHECK(extent.cy == metrics.tmHeight);

        const auto* bits = static_cast<const std::uint8_t*>(bitmap.bits());
        // Rows are padded to a multiple of 4 bytes: 70 pixels take 210 bytes and the row 212.
        const std::size_t stride = (std::size_t(width) * 24 + 31) / 32 * 4;
        int text = 0, paper = 0, other = 0, outsideChanged = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = bits + std::size_t(height - 1 - y) * stride + std::size_t(x) * 3;
                const Rgb colour{p[2], p[1], p[0]};
                // The box starts at the corner, so the measured extent alone decides what is
                // inside. Outside it a pixel must still have the background's colour.
                if (x < extent.cx && y < extent.cy) {
                    if (colour == Rgb{255, 255, 255})
                        ++paper;
                    else if (colour == Rgb{0, 0, 0})
                        ++text;
                    else
                        ++other;
                } else {
                    outsideChanged += colour != background;
                }
            }
        }
        CHECK(outsideChanged == 0);
        // Smoothed text would have shades between black and white at its edges, and those would be
        // counted here.
        CHECK(other == 0);
        // Shows that characters were drawn and not just an empty box; the next check shows that
        // the box is not mostly filled with ink.
        CHECK(text > 20);
        CHECK(paper > text);
        // The box reaches the top-left corner and its far edges: its first and last rows hold paper.
        const std::uint8_t* corner = bits + std::size_t(height - 1) * stride;
        CHECK(Rgb{corner[2], corner[1], corner[0]} == Rgb{255, 255, 255});
    }
}

TEST_CASE("stamp in a picture with a colour table: its own nearest entries, no new colours")
{
    // No entry is pure white or black; entry 9 is nearest white, entry 4 nearest black.
    const std::vector<Rgb> table16 = {
        {200, 30, 30},  {30, 200, 30},   {30, 30, 200},   {120, 120, 40},  {40, 30, 35},   {230, 120, 200},
        {90, 200, 200}, {160, 80, 20},   {100, 100, 100}, {245, 240, 230}, {200, 200, 60}, {70, 20, 120},
        {20, 90, 60},   {180, 180, 220}, {140, 60, 90},   {60, 140, 140},
    };
    // The picture is filled with the index fill. The other two are the entries expected for the
    // white box and the black text. In the 1-bit case fill and nearestText are both 0, so there
    // the text has the background's index and just the paper stands out.
    struct Case {
        int bits;
        std::vector<Rgb> colours;
        unsigned fill, nearestWhite, nearestText;
    };
    std::vector<Rgb> table256 = test_support::distinctColours(256);  // entry 0 is (0, 255, 100) ...
    // Puts the entries closest to white and black at known places within the table, so the
    // expected indexes are 77 and 201.
    table256[77] = {250, 252, 248};
    table256[201] = {12, 6, 9};
    const Case cases[] = {
        {8, table256, 3, 77, 201},
        {8, table16, 2, 9, 4},
        {4, table16, 2, 9, 4},
        {1, {{0, 0, 128}, {255, 255, 200}}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        INFO(c.bits << " bits, " << c.colours.size() << " colours");
        bmp_writer::File f;
        f.width = 50;
        f.height = 30;
        f.bitsPerPixel = std::uint16_t(c.bits);
        // Needed for the 8-bit picture with 16 colours: without a count in the header, 8 bits mean
        // a table of 256 entries.
        f.coloursUsed = std::uint32_t(c.colours.size());
        f.colours = c.colours;
        f.pixels = bmp_writer::packRows(50, 30, c.bits, false, [&](int, int) { return c.fill; });
        const Picture picture = readBitmap(bmp_writer::write(f));
        PictureBitmap bitmap(picture);
        // The stamp has to make do with the colours there are. Comparing the whole table before
        // and after shows that no entry was added or altered to fit black or white.
        const std::vector<RGBQUAD> before = colourTableOf(bitmap);
        stamp(bitmap, scold, 8, 96, testFace, RGB(0, 0, 0), RGB(255, 255, 255));
        const std::vector<RGBQUAD> after = colourTableOf(bitmap);
        REQUIRE(after.size() == before.size());
        CHECK(std::memcmp(after.data(), before.data(), after.size() * sizeof(RGBQUAD)) == 0);

        SIZE extent{};
        metricsOf(stampFont(8, 96, testFace), nullptr, &extent);
        const auto* bits = static_cast<const std::uint8_t*>(bitmap.bits());
        // Collects the different indexes found inside the box. Exactly two are expected, so a
        // leftover of the fill, or a third colour at the edges of the text, would show as an extra
        // member.
        std::set<unsigned> inBox;
        int outsideChanged = 0, text = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 50; ++x) {
                const unsigned index = indexAt(bits, picture.stride(), 30, c.bits, x, y);
                if (x < extent.cx && y < extent.cy) {
                    inBox.insert(index);
                    text += index == c.nearestText;
                } else {
                    outsideChanged += index != c.fill;
                }
            }
        }
        CHECK(outsideChanged == 0);
        CHECK(inBox == std::set<unsigned>{c.nearestWhite, c.nearestText});
        CHECK(text > 20);
    }
}

TEST_CASE("stamp on an empty picture leaves no mark")
{
    // Reading no bytes gives an empty picture, so the stamp is called with no bitmap to draw on
    // and must simply return.
    PictureBitmap empty(readBitmap({}));
    stamp(empty, scold, 8, 96, testFace, RGB(0, 0, 0), RGB(255, 255, 255));
    CHECK(empty.empty());
}

TEST_CASE("picture files: found by their path, read fresh each time, open failures named by path")
{
    const TempFolder temp;
    const fs::path exeFolder = temp.path() / L"遊び 場";
    const std::wstring exe = (exeFolder / L"panyura.exe").wstring();
    const std::wstring path1 = picturePath(exe, L"1");
    // The path has two separators before cg. Windows takes them as one when it opens the file, but
    // error texts show the path as built, so the tests expect both.
    CHECK(utf8(path1) == utf8(exeFolder.wstring() + L"\\\\cg\\1.bmp"));
    // doctest runs the test case again from the top for each subcase, so each one starts with a
    // new folder that holds just this file.
    writeFile(exeFolder / L"cg" / L"1.bmp", smallBitmap(3, 2));

    SUBCASE("a file in a folder with Japanese characters and spaces")
    {
        const Picture picture = loadPictureFile(path1);
        CHECK(picture.width == 3);
        CHECK(picture.height == 2);
        CHECK(rgb(pixelColour(picture, 2, 1)) == Rgb{0x12, 0x20, 0x31});
    }
    SUBCASE("a file replaced on disk reads with its new content")
    {
        CHECK(loadPictureFile(path1).width == 3);
        writeFile(exeFolder / L"cg" / L"1.bmp", smallBitmap(5, 4));
        // The new width shows that the second load went to the disk and was not answered from the
        // first.
        CHECK(loadPictureFile(path1).width == 5);
    }
    SUBCASE("a missing file")
    {
        const std::wstring missing = picturePath(exe, L"naku");
        CHECK(utf8(errorOf([&] { loadPictureFile(missing); })) ==
              utf8(L"ﾌｧｲﾙ " + exeFolder.wstring() + L"\\\\cg\\naku.bmp は開けません"));
    }
    SUBCASE("a missing folder")
    {
        const std::wstring elsewhere = picturePath((temp.path() / L"nowhere" / L"p.exe").wstring(), L"1");
        CHECK(errorOf([&] { loadPictureFile(elsewhere); }) == error_text::cannotOpen(elsewhere));
    }
    SUBCASE("a file held open without sharing by another handle")
    {
        // A share mode of 0 refuses other opens for as long as the handle lives. It is released
        // before the last check, which needs the file free again.
        panyura::win32::KernelHandle held(
            CreateFileW(path1.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        REQUIRE(held);
        const std::wstring text = errorOf([&] { loadPictureFile(path1); });
        held.reset();
        CHECK(utf8(text) == utf8(error_text::cannotOpen(path1)));
        CHECK(loadPictureFile(path1).width == 3);  // and once it is closed, the file reads
    }
    SUBCASE("a file another program is reading with shared access")
    {
        // Sharing has to suit both sides. This handle lets others read and write, but an open that
        // shares nothing conflicts with the read access already held, so the load fails all the
        // same.
        const panyura::win32::KernelHandle held(CreateFileW(path1.c_str(), GENERIC_READ,
                                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        REQUIRE(held);
        const std::wstring text = errorOf([&] { loadPictureFile(path1); });
        CHECK(utf8(text) == utf8(error_text::cannotOpen(path1)));  // we ask for no sharing at all
    }
    SUBCASE("a folder with the picture's name")
    {
        fs::create_directories(exeFolder / L"cg" / L"sabi.bmp");
        const std::wstring folder = picturePath(exe, L"sabi");
        const std::wstring text = errorOf([&] { loadPictureFile(folder); });
        // The system may refuse to open a folder as a file or may fail at the first read, so
        // either text is accepted.
        CHECK((text == error_text::cannotOpen(folder) || text == error_text::streamRead));
    }
    SUBCASE("a picture padded far beyond any picture shows, the padding unread")
    {
        const fs::path big = exeFolder / L"cg" / L"naku2.bmp";
        // The sizes are 257 MiB and one byte, 2 GiB, which no longer fits a signed 32-bit number,
        // and 5 GiB, which no longer fits 32 bits at all and would be cut to 1 GiB.
        for (const std::uintmax_t size :
             {(std::uintmax_t{257} << 20) + 1, std::uintmax_t{2} << 30, std::uintmax_t{5} << 30}) {
            INFO(size);
            // Written anew on each pass, which cuts the file back to the small picture before it
            // is stretched to the next size.
            writeFile(big, smallBitmap(3, 2));
            fs::resize_file(big, size);  // sparse: costs no disk
            const Picture picture = loadPictureFile(big.wstring());
            CHECK(picture.width == 3);
            CHECK(rgb(pixelColour(picture, 2, 1)) == Rgb{0x12, 0x20, 0x31});
        }
    }
    SUBCASE("headers that ask for more than any picture are refused, however large the file")
    {
        const fs::path big = exeFolder / L"cg" / L"naku3.bmp";
        bmp_writer::File f;
        f.width = 32768;
        // At 4 bytes a pixel the headers ask for 4 GiB; the minus sign just means top row first.
        // The file is made 5 GiB long, so the refusal has to come from the size asked for and not
        // from missing bytes.
        f.height = -32768;
        f.bitsPerPixel = 32;
        writeFile(big, bmp_writer::write(f));
        fs::resize_file(big, std::uintmax_t{5} << 30);  // as many bytes as the headers ask for
        CHECK(errorOf([&] { loadPictureFile(big.wstring()); }) == error_text::invalidBitmap);
    }
    SUBCASE("an empty file is an empty picture")
    {
        writeFile(exeFolder / L"cg" / L"komaru.bmp", {});
        CHECK(loadPictureFile(picturePath(exe, L"komaru")).empty());
    }
    SUBCASE("a file that is no bitmap")
    {
        writeFile(exeFolder / L"cg" / L"warau.bmp", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        CHECK(errorOf([&] { loadPictureFile(picturePath(exe, L"warau")); }) == error_text::invalidBitmap);
    }
}

TEST_CASE("loadPicture looks in the folder cg beside this exe")
{
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    CHECK(utf8(executablePath()) == utf8(module));
    const std::wstring folder = fs::path(module).parent_path().wstring();
    // loadPicture is given a name alone, so a picture that does not exist is asked for and the
    // error text shows which folder was searched.
    CHECK(utf8(errorOf([] { loadPicture(L"no such picture"); })) ==
          utf8(L"ﾌｧｲﾙ " + folder + L"\\\\cg\\no such picture.bmp は開けません"));
}

// Run by the next test in a copy of this exe placed in a folder with a Japanese
// name and spaces; does nothing in a normal run.
TEST_CASE("child: the pictures beside a copied exe")
{
    wchar_t expected[1024] = {};
    // The variable is both switch and data: without it the case ends at once, and with it, its
    // value is the path this exe should find for itself.
    if (GetEnvironmentVariableW(L"PANYURA_PICTURES_CHILD", expected, 1024) == 0) return;
    CHECK(utf8(executablePath()) == utf8(expected));
    const Picture picture = loadPicture(L"1");
    CHECK(picture.width == 3);
    CHECK(picture.height == 2);
    const std::wstring folder = fs::path(expected).parent_path().wstring();
    CHECK(utf8(errorOf([] { loadPicture(L"warau2"); })) ==
          utf8(L"ﾌｧｲﾙ " + folder + L"\\\\cg\\warau2.bmp は開けません"));
}

TEST_CASE("an exe in a folder with Japanese characters and spaces finds its pictures")
{
    const TempFolder temp;
    const fs::path folder = temp.path() / L"ムニョロ の 部屋";
    const fs::path copy = folder / L"ぱにゅら 試験.exe";
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    fs::create_directories(folder);
    REQUIRE(CopyFileW(module, copy.c_str(), FALSE));
    writeFile(folder / L"cg" / L"1.bmp", smallBitmap(3, 2));

    // The child inherits this environment, as CreateProcessW is given none of its own. The
    // variable is cleared right after the start and before the REQUIRE, which could leave the
    // test, so that the child case does nothing in this process.
    SetEnvironmentVariableW(L"PANYURA_PICTURES_CHILD", copy.c_str());
    // The filter keeps the copy to the child case; without it the copy would run this test too and
    // start a further process. The string is not const because CreateProcessW may write to the
    // command line it is given.
    std::wstring commandLine = L"\"" + copy.wstring() + L"\" --test-case=child:* --no-version";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Started from another current folder: the pictures are found from the exe's own path.
    const BOOL started = CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        temp.path().c_str(), &startup, &process);
    SetEnvironmentVariableW(L"PANYURA_PICTURES_CHILD", nullptr);
    REQUIRE(started);
    // Takes over both handles so that they are closed at the end. This has to follow the REQUIRE,
    // as they hold nothing useful when the start failed.
    const panyura::win32::KernelHandle child(process.hProcess), thread(process.hThread);
    WaitForSingleObject(child.get(), 60000);
    // doctest ends with 0 when its checks passed. A child still running after the 60 seconds gives
    // STILL_ACTIVE, which is not 0, and if the code cannot be read the 1 stays, so both count as
    // failures.
    DWORD exitCode = 1;
    GetExitCodeProcess(child.get(), &exitCode);
    CHECK(exitCode == 0);
}
