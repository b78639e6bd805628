// The start picture and the icon must show what the program promises pixel
// by pixel: the empty scene the first animation frame continues, and the
// yellow icon with ムニョロ standing in profile.
#include <doctest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "../../src/pictures/start_picture.inc"

namespace {

namespace start = panyura::start_picture_data;

// The order is that of the picture's colour table, because at() returns a table index and the
// tests compare it with these enumerators: blue is 0 and dark_red is 5, as in the expected table
// below.
enum Colour : unsigned char { blue, beige, black, light_grey, pink, dark_red };

struct Rgb {
    unsigned char r, g, b;
    bool operator==(const Rgb&) const = default;
};

int at(int row, int column) { return start::indices[row][column]; }

// A rectangle of the start picture (rows and columns inclusive) and the
// colours its pixels may have.
struct Region {
    const char* what;
    int top, bottom, left, right;
    std::initializer_list<Colour> allowed;
};

bool allowed_in(const Region& region, int colour)
{
    for (Colour c : region.allowed) {
        if (c == colour) return true;
    }
    return false;
}

}  // namespace

TEST_CASE("start picture: size and colour table")
{
    CHECK(start::width == 50);
    CHECK(start::height == 50);
    const std::array<Rgb, 6> expected{
        {{60, 125, 176}, {211, 179, 153}, {0, 0, 0}, {204, 204, 204}, {255, 153, 153}, {151, 41, 42}}};
    REQUIRE(std::size(start::colours) == expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        CAPTURE(i);
        CHECK(Rgb{start::colours[i][0], start::colours[i][1], start::colours[i][2]} == expected[i]);
    }
}

// Together the regions cover all 50 by 50 pixels, so no stray pixel goes unexamined. They say
// which colours may appear, not that each one does. Where two overlap, a pixel must satisfy both:
// light grey at row 42, column 31 is allowed by "pink object" but refused by "pink object above
// the right lobe".
TEST_CASE("start picture: every described region has its colours")
{
    // Laid out by hand: one case a line.
    // clang-format off
    const Region regions[] = {
        {"blue wall", 0, 39, 0, 49, {blue}},
        {"row 40 left of the first bump", 40, 40, 0, 16, {blue}},
        {"first black bump", 40, 40, 17, 19, {black}},
        {"row 40 between the bumps", 40, 40, 20, 46, {blue}},
        {"second black bump", 40, 40, 47, 49, {black}},
        {"black line", 41, 41, 0, 46, {black}},
        {"floor at the end of the line", 41, 41, 47, 49, {beige}},
        {"floor left of the shape", 42, 49, 0, 5, {beige}},
        {"floor right of the pink object", 42, 49, 40, 49, {beige}},
        {"floor above the right lobe", 42, 43, 22, 30, {beige}},
        {"floor under the left lobe", 49, 49, 0, 14, {beige}},
        {"floor under the pink object", 49, 49, 34, 39, {beige}},
        {"left lobe", 42, 48, 6, 21, {light_grey, black, beige}},
        {"right lobe left of the object", 44, 49, 15, 30, {light_grey, black, beige}},
        {"pink object", 42, 48, 31, 39, {pink, dark_red, black, beige, light_grey}},
        {"pink object above the right lobe", 42, 43, 31, 33, {pink, dark_red, black, beige}},
        {"right lobe under the object", 49, 49, 31, 33, {light_grey, black}},
    };
    // clang-format on
    for (const Region& region : regions) {
        const std::string what = region.what;
        CAPTURE(what);
        for (int row = region.top; row <= region.bottom; ++row) {
            for (int column = region.left; column <= region.right; ++column) {
                CAPTURE(row);
                CAPTURE(column);
                CHECK(allowed_in(region, at(row, column)));
            }
        }
    }
}

// The region case allows beige inside the shapes' boxes, so a shape that is too small would pass
// there. Here single pixels on the box edges are pinned instead: a left lobe that began at column
// 7 would leave beige at row 45, column 6, and fail.
TEST_CASE("start picture: the shapes fill the described boxes")
{
    // What must lie on the edges of each box, so that the shapes are not
    // smaller than described.
    struct Edge {
        const char* what;
        int row, column;
        std::initializer_list<Colour> allowed;
    };
    // Laid out by hand: one case a line.
    // clang-format off
    const Edge edges[] = {
        {"left lobe reaches row 42", 42, 13, {black}},
        {"left lobe reaches column 6", 45, 6, {black}},
        {"left lobe reaches column 21", 44, 21, {black}},
        {"left lobe reaches row 48", 48, 11, {black}},
        {"right lobe reaches row 44", 44, 24, {black}},
        {"right lobe reaches column 15", 49, 15, {black}},
        {"right lobe reaches column 33", 49, 33, {black}},
        {"right lobe runs into the bottom edge", 49, 24, {light_grey}},
        {"object's top is dark red", 43, 35, {dark_red}},
        {"object's body is pink", 46, 35, {pink}},
        {"object reaches row 42", 42, 35, {black}},
        {"object reaches row 48", 48, 35, {black}},
        {"object reaches column 31", 45, 31, {black}},
        {"object reaches column 39", 45, 39, {black}},
    };
    // clang-format on
    for (const Edge& edge : edges) {
        const std::string what = edge.what;
        CAPTURE(what);
        const Region one{edge.what, edge.row, edge.row, edge.column, edge.column, edge.allowed};
        CHECK(allowed_in(one, at(edge.row, edge.column)));
    }
}

// Looks at the filled pixels and asks about their four direct neighbours, so a diagonal touch is
// accepted. The scan can start at row 42 because the region case keeps these colours out of the
// rows above.
TEST_CASE("start picture: the shapes are outlined in black")
{
    // No light-grey, pink or dark-red pixel touches the floor or the wall.
    for (int row = 42; row < 50; ++row) {
        for (int column = 0; column < 50; ++column) {
            const int c = at(row, column);
            if (c != light_grey && c != pink && c != dark_red) continue;
            const int neighbours[4][2] = {{row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
            for (const auto& n : neighbours) {
                // Row 50 and columns -1 and 50 lie outside the picture and are skipped, which lets
                // the grey of the right lobe run into the bottom edge. The row above needs no
                // test, being 41 at the least.
                if (n[0] > 49 || n[1] < 0 || n[1] > 49) continue;
                CAPTURE(row);
                CAPTURE(column);
                CHECK(at(n[0], n[1]) != beige);
                CHECK(at(n[0], n[1]) != blue);
            }
        }
    }
    // The dark-red top lies above all of the pink.
    int lowest_red = -1, highest_pink = 50;
    for (int row = 42; row < 50; ++row) {
        for (int column = 0; column < 50; ++column) {
            // Rows are visited downwards, so the last assignment leaves the lowest red row; for
            // pink the first hit is the highest and must not be overwritten by later ones.
            if (at(row, column) == dark_red) lowest_red = row;
            if (at(row, column) == pink && row < highest_pink) highest_pink = row;
        }
    }
    // Without this check a picture with no dark red would pass the next one, since -1 is below any
    // row.
    CHECK(lowest_red >= 0);
    CHECK(lowest_red < highest_pink);
}

// ---------------------------------------------------------------- the icon

namespace {

// Reads a little-endian number of up to four bytes, starting from the last and highest byte: the
// bytes 04 01 give 1, then 1 * 256 + 4 = 260. Reading past the end throws std::out_of_range from
// at() instead of returning a wrong number.
std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return v;
}

struct Icon {
    std::vector<unsigned char> file;
    std::size_t image = 0;  // offset of the BITMAPINFOHEADER
    std::array<Rgb, 16> palette{};
    int pixels[32][32]{};  // palette index, row 0 at the top
    bool mask_all_zero = true;
};

// Decodes the file as one 32 by 32 image with 4 bits per pixel, without looking at the header
// fields that say so; the layout case below checks those.
Icon read_icon()
{
    Icon icon;
    std::ifstream in(PANYURA_ICON_FILE, std::ios::binary);
    REQUIRE_MESSAGE(in, "cannot open " PANYURA_ICON_FILE);
    icon.file.assign(std::istreambuf_iterator<char>(in), {});
    const auto& f = icon.file;
    // The 6-byte directory header and one 16-byte entry. The entry's last four bytes, at 6 + 12 =
    // 18, hold the offset of the image.
    REQUIRE(f.size() >= 22);
    icon.image = le(f, 18, 4);
    // The 40-byte header, 16 palette entries of 4 bytes, 32 colour rows of 16 bytes and 32 mask
    // rows of 4 bytes, 744 bytes in all. Both row lengths are already multiples of 4, so the rows
    // have no padding. The unchecked f[] reads below rely on this test.
    REQUIRE(f.size() >= icon.image + 40 + 64 + 16 * 32 + 4 * 32);
    const std::size_t table = icon.image + 40;
    for (std::size_t i = 0; i < 16; ++i) {
        // The file stores blue, green, red and an unused byte; the order is turned round to fit
        // Rgb.
        icon.palette[i] = {f[table + 4 * i + 2], f[table + 4 * i + 1], f[table + 4 * i]};
    }
    const std::size_t xor_rows = table + 64;
    const std::size_t and_rows = xor_rows + 16 * 32;
    for (int row = 0; row < 32; ++row) {
        // Rows are stored bottom-up: row 0 is read from 31 * 16 = 496 bytes in, row 31 from the
        // start.
        const std::size_t line = xor_rows + static_cast<std::size_t>(31 - row) * 16;
        for (int column = 0; column < 32; ++column) {
            const unsigned char byte = f[line + static_cast<std::size_t>(column / 2)];
            // Two pixels share a byte, the left one in the high half: 0xB3 gives 11 in the even
            // column and 3 in the odd one.
            icon.pixels[row][column] = column % 2 == 0 ? byte >> 4 : byte & 0x0f;
        }
    }
    for (std::size_t i = and_rows; i < and_rows + 4 * 32; ++i) {
        if (f[i] != 0) icon.mask_all_zero = false;
    }
    return icon;
}

// Palette indices of the standard 16 colours.
enum Vga { k_black = 0, k_olive = 3, k_light_grey = 7, k_dark_grey = 8, k_yellow = 11, k_white = 15 };

}  // namespace

TEST_CASE("icon: file layout, standard palette and opaque mask")
{
    const Icon icon = read_icon();
    const auto& f = icon.file;
    CHECK(le(f, 0, 2) == 0);   // reserved
    CHECK(le(f, 2, 2) == 1);   // an icon, not a cursor
    CHECK(le(f, 4, 2) == 1);   // one image
    CHECK(f[6] == 32);         // width
    CHECK(f[7] == 32);         // height
    CHECK(f[8] == 16);         // colours
    CHECK(le(f, 12, 2) == 4);  // bits per pixel
    CHECK(le(f, 14, 4) == f.size() - icon.image);
    CHECK(le(f, icon.image, 4) == 40);
    CHECK(le(f, icon.image + 4, 4) == 32);
    CHECK(le(f, icon.image + 8, 4) == 64);  // colour rows and mask rows
    CHECK(le(f, icon.image + 12, 2) == 1);
    CHECK(le(f, icon.image + 14, 2) == 4);
    CHECK(le(f, icon.image + 16, 4) == 0);  // uncompressed
    // Laid out by hand: one case a line.
    // clang-format off
    const std::array<Rgb, 16> vga{{{0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0},
                                   {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                   {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
                                   {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}}};
    // clang-format on
    for (std::size_t i = 0; i < 16; ++i) {
        CAPTURE(i);
        // Order matters as well as colour, since the drawing checks compare palette indices: 7
        // must be the light grey and 8 the dark one.
        CHECK(icon.palette[i] == vga[i]);
    }
    CHECK(icon.mask_all_zero);
}

// doctest runs this case again from the top for each subcase, so each one reads its own icon from
// the file.
TEST_CASE("icon: ムニョロ on yellow, where described")
{
    const Icon icon = read_icon();
    auto drawn = [&](int row, int column) { return icon.pixels[row][column] != k_yellow; };

    SUBCASE("only the icon's colours are used")
    {
        for (const auto& row : icon.pixels) {
            for (int p : row) {
                CHECK((p == k_black || p == k_olive || p == k_light_grey || p == k_dark_grey || p == k_yellow ||
                       p == k_white));
            }
        }
    }
    SUBCASE("yellow corners, empty top two rows and bottom row")
    {
        for (int column = 0; column < 32; ++column) {
            CAPTURE(column);
            CHECK_FALSE(drawn(0, column));
            CHECK_FALSE(drawn(1, column));
            CHECK_FALSE(drawn(31, column));
        }
        CHECK_FALSE(drawn(30, 0));
        CHECK_FALSE(drawn(30, 31));
    }
    SUBCASE("the head's pointed front is all that reaches the left edge, at rows 11 and 12")
    {
        for (int row = 0; row < 32; ++row) {
            CAPTURE(row);
            // An equality, so it works both ways: rows 11 and 12 must be drawn and the other
            // thirty must not.
            CHECK(drawn(row, 0) == (row == 11 || row == 12));
        }
    }
    SUBCASE("each part occupies its rows")
    {
        struct Part {
            const char* what;
            int top, bottom;
        };
        for (const Part& part :
             {Part{"head", 2, 14}, Part{"prongs", 15, 21}, Part{"legs", 22, 27}, Part{"feet", 28, 30}}) {
            const std::string what = part.what;
            CAPTURE(what);
            // The parts cover rows 2 to 30 without a gap, so an empty row anywhere within the
            // figure fails. Only the presence of a pixel is asked, in any column.
            for (int row = part.top; row <= part.bottom; ++row) {
                CAPTURE(row);
                bool any = false;
                for (int column = 0; column < 32; ++column) any = any || drawn(row, column);
                CHECK(any);
            }
        }
    }
    SUBCASE("a few olive specks on the head")
    {
        int olive = 0;
        for (int row = 2; row <= 14; ++row) {
            for (int column = 0; column < 32; ++column) olive += icon.pixels[row][column] == k_olive;
        }
        CHECK(olive >= 2);
        CHECK(olive <= 8);
    }
    SUBCASE("the prongs point left around an open mouth")
    {
        // Upper and lower prong reach near the left edge, with yellow between them.
        int prong_rows = 0, open_rows = 0;
        for (int row = 15; row <= 21; ++row) {
            // A row counts for one side at most, as a pixel in column 2 or 3 also rules out an
            // open row. The two checks thus need at least three different rows of the seven.
            if (drawn(row, 2) || drawn(row, 3)) ++prong_rows;
            bool open = true;
            for (int column = 0; column < 10; ++column) open = open && !drawn(row, column);
            if (open) ++open_rows;
        }
        CHECK(prong_rows >= 2);
        CHECK(open_rows >= 1);
    }
    SUBCASE("two thin legs")
    {
        for (int row = 22; row <= 27; ++row) {
            CAPTURE(row);
            int runs = 0, widest = 0, run = 0;
            // Column 32 lies past the edge and only closes a run that reaches column 31; testing
            // the column first keeps drawn from reading there. Pixels at columns 14-15 and 23-25
            // give runs of 2 and 3, so runs is 2 and widest is 3.
            for (int column = 0; column <= 32; ++column) {
                if (column < 32 && drawn(row, column)) {
                    ++run;
                } else if (run > 0) {
                    ++runs;
                    widest = run > widest ? run : widest;
                    run = 0;
                }
            }
            CHECK(runs == 2);
            CHECK(widest <= 3);
        }
    }
    SUBCASE("feet at rows 28 to 30: front foot columns 12-18, back foot columns 22-27")
    {
        struct Foot {
            const char* what;
            int left, right;
        };
        for (int row = 28; row <= 30; ++row) {
            for (int column = 0; column < 32; ++column) {
                CAPTURE(row);
                CAPTURE(column);
                const bool in_a_foot = (column >= 12 && column <= 18) || (column >= 22 && column <= 27);
                // Columns 19 to 21 must stay yellow in all three rows, which keeps the feet apart.
                // Gaps inside a foot are allowed in rows 28 and 29.
                if (!in_a_foot) CHECK_FALSE(drawn(row, column));
            }
        }
        for (const Foot& foot : {Foot{"front foot", 12, 18}, Foot{"back foot", 22, 27}}) {
            const std::string what = foot.what;
            CAPTURE(what);
            for (int column = foot.left; column <= foot.right; ++column) {
                CAPTURE(column);
                CHECK(drawn(30, column));  // the sole spans the whole foot
            }
        }
    }
}
