#include "bitmap_reader.h"

#include "channel_mask.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace panyura::pictures {

namespace {

// A header may claim any size; these bound what a file can make us allocate.
// 32768 covers every sensible picture; 256 MiB is 8192 x 8192 at 32 bits.
constexpr std::int64_t maxDimension = 32768;
constexpr std::uint64_t maxPixelBytes = std::uint64_t{256} << 20;
// The largest file read: 256 MiB of pixels and room for any headers, which no
// picture within the limits above comes near. A larger file is refused before
// it is read.
constexpr std::uint64_t maxFileBytes = maxPixelBytes + (std::uint64_t{1} << 20);

constexpr std::uint32_t compressionNone = 0;
constexpr std::uint32_t compressionRle8 = 1;
constexpr std::uint32_t compressionRle4 = 2;
constexpr std::uint32_t compressionBitfields = 3;

[[noreturn]] void failStreamRead() { throw PictureError(std::wstring(error_text::streamRead)); }
[[noreturn]] void failInvalid() { throw PictureError(std::wstring(error_text::invalidBitmap)); }

// Runs one step of a load within the limits. When the step needs more memory
// than this process can hold just now, the file is refused as a bad bitmap, as
// one beyond the limits is.
template <class Step>
auto refusedWhenOutOfMemory(Step step) -> decltype(step())
{
    try {
        return step();
    } catch (const std::bad_alloc&) {
        failInvalid();
    }
}

std::uint32_t le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// What the headers say about the pixels.
struct Layout {
    std::int64_t width = 0;
    std::int64_t rows = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = compressionNone;
    std::uint32_t masks[3] = {};
};

// Returns the row of the bottom-up picture that `fileRow` (counted in file order) lands in.
std::size_t pictureRow(const Layout& layout, std::int64_t fileRow)
{
    return static_cast<std::size_t>(layout.topDown ? layout.rows - 1 - fileRow : fileRow);
}

void copyRows(std::span<const std::uint8_t> data, const Layout& layout, Picture& picture)
{
    const std::size_t stride = picture.stride();
    for (std::int64_t r = 0; r < layout.rows; ++r) {
        const std::uint64_t start = static_cast<std::uint64_t>(r) * stride;
        if (start >= data.size()) break;  // the rest stays zero
        std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(stride, data.size() - start));
        if (length < stride && layout.bitsPerPixel >= 8)
            length -= length % (layout.bitsPerPixel / 8);  // a pixel cut short stays zero
        std::memcpy(picture.bits.data() + pictureRow(layout, r) * stride, data.data() + start, length);
    }
}

// Turns 16-bit and bit-field pixels into plain 32-bit ones. Why: GDI draws
// those fastest and needs no masks for them.
void convertToRgb32(std::span<const std::uint8_t> data, const Layout& layout, Picture& picture)
{
    const ChannelMask red(layout.masks[0]);
    const ChannelMask green(layout.masks[1]);
    const ChannelMask blue(layout.masks[2]);
    const std::uint64_t sourceStride = rowStride(layout.width, layout.bitsPerPixel);
    const std::size_t pixelBytes = static_cast<std::size_t>(layout.bitsPerPixel / 8);
    const std::size_t stride = picture.stride();
    // The usual 32-bit masks are the plain layout already: only the unused
    // top byte is cleared, a whole pixel at a time.
    constexpr std::uint8_t colourBytes[4] = {0xFF, 0xFF, 0xFF, 0};  // blue, green, red kept, in memory order
    std::uint32_t keepColourBytes;
    std::memcpy(&keepColourBytes, colourBytes, 4);
    const bool plain = pixelBytes == 4 && layout.masks[0] == 0x00FF0000u && layout.masks[1] == 0x0000FF00u &&
                       layout.masks[2] == 0x000000FFu;
    for (std::int64_t r = 0; r < layout.rows; ++r) {
        const std::uint64_t start = static_cast<std::uint64_t>(r) * sourceStride;
        if (start >= data.size()) break;
        const std::uint64_t available = std::min<std::uint64_t>(sourceStride, data.size() - start);
        // Whole pixels only: a pixel cut short stays zero.
        const std::size_t count = static_cast<std::size_t>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(layout.width), available / pixelBytes));
        const std::uint8_t* source = data.data() + start;
        std::uint8_t* target = picture.bits.data() + pictureRow(layout, r) * stride;
        if (plain) {
            for (std::size_t x = 0; x < count; ++x) {
                std::uint32_t pixel;
                std::memcpy(&pixel, source + 4 * x, 4);
                pixel &= keepColourBytes;
                std::memcpy(target + 4 * x, &pixel, 4);
            }
            continue;
        }
        for (std::size_t x = 0; x < count; ++x) {
            const std::size_t offset = x * pixelBytes;
            const std::uint32_t pixel = pixelBytes == 2 ? le16(source + offset) : le32(source + offset);
            target[4 * x] = blue(pixel);
            target[4 * x + 1] = green(pixel);
            target[4 * x + 2] = red(pixel);
        }
    }
}

// Decodes run-length data into plain rows. Runs and deltas that leave the
// picture are clipped at each write, so decoding goes on to the end-of-bitmap
// marker. Data that ends early leaves the rest blank.
void decodeRle(std::span<const std::uint8_t> data, const Layout& layout, Picture& picture)
{
    const bool four = layout.bitsPerPixel == 4;
    const std::size_t stride = picture.stride();
    std::int64_t x = 0;
    std::int64_t y = 0;

    auto put = [&](unsigned index) {
        if (x >= 0 && x < layout.width && y >= 0 && y < layout.rows) {
            std::uint8_t* row = picture.bits.data() + pictureRow(layout, y) * stride;
            if (four) {
                std::uint8_t& byte = row[static_cast<std::size_t>(x / 2)];
                byte = x % 2 ? static_cast<std::uint8_t>((byte & 0xF0) | index)
                             : static_cast<std::uint8_t>((byte & 0x0F) | (index << 4));
            } else {
                row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(index);
            }
        }
        ++x;
    };

    const std::uint64_t size = data.size();
    std::uint64_t i = 0;
    while (i + 2 <= size) {
        const unsigned count = data[i];
        const unsigned value = data[i + 1];
        i += 2;
        if (count > 0) {
            if (four) {
                for (unsigned k = 0; k < count; ++k) put(k % 2 ? value & 15u : value >> 4);
            } else {
                // The common case in one go: the part of the run inside the picture.
                if (y >= 0 && y < layout.rows && x < layout.width) {
                    const std::int64_t end = std::min<std::int64_t>(x + count, layout.width);
                    std::memset(picture.bits.data() + pictureRow(layout, y) * stride + static_cast<std::size_t>(x),
                                static_cast<int>(value), static_cast<std::size_t>(end - x));
                }
                x += count;
            }
            continue;
        }
        switch (value) {
        case 0:  // end of line
            x = 0;
            ++y;
            break;
        case 1:  // end of bitmap
            return;
        case 2:  // delta
            if (i + 2 > size) return;
            x += data[i];
            y += data[i + 1];
            i += 2;
            break;
        default: {  // absolute run of `value` pixels, padded to a 16-bit boundary
            const std::uint64_t bytes = four ? (value + 1) / 2 : value;
            for (unsigned k = 0; k < value; ++k) {
                const std::uint64_t at = i + (four ? k / 2 : k);
                if (at >= size) return;
                put(four ? (k % 2 ? data[at] & 15u : data[at] >> 4) : data[at]);
            }
            i += bytes + (bytes & 1);
            break;
        }
        }
    }
}

// What the file and information headers and the masks say, and where the
// colour table begins.
struct Headers {
    Layout layout;
    std::uint64_t colourCount = 0;
    std::uint64_t entrySize = 4;
    std::uint64_t tableAt = 0;
    std::uint64_t pixelBytes = 0;  // of the picture decoded
};

// Reads and checks the headers of a non-empty file of `fileSize` bytes, and
// the size of the pixels they ask for. `file` holds at least the file's first
// min(fileSize, bitmapHeadBytes) bytes. Why that is enough: only the first 52
// bytes of a longer information header are read.
Headers readHeaders(std::span<const std::uint8_t> file, std::uint64_t fileSize)
{
    constexpr std::uint64_t fileHeaderSize = 14;
    if (fileSize < fileHeaderSize) failStreamRead();
    if (file[0] != 'B' || file[1] != 'M') failInvalid();

    std::uint64_t at = fileHeaderSize;
    auto need = [&](std::uint64_t bytes) {
        if (bytes > fileSize - at) failStreamRead();
    };

    need(4);
    const std::uint32_t headerSize = le32(file.data() + at);
    if (headerSize != 12 && headerSize < 40) failInvalid();
    need(headerSize);
    const std::uint8_t* header = file.data() + at;
    at += headerSize;

    Headers headers;
    Layout& layout = headers.layout;
    std::uint64_t colourCount = 0;
    unsigned planes = 0;
    if (headerSize == 12) {
        layout.width = le16(header + 4);
        layout.rows = le16(header + 6);
        planes = le16(header + 8);
        layout.bitsPerPixel = static_cast<int>(le16(header + 10));
    } else {
        layout.width = static_cast<std::int32_t>(le32(header + 4));
        const std::int64_t height = static_cast<std::int32_t>(le32(header + 8));
        layout.topDown = height < 0;
        layout.rows = layout.topDown ? -height : height;  // 64 bits: the most negative height negates safely
        planes = le16(header + 12);
        layout.bitsPerPixel = static_cast<int>(le16(header + 14));
        layout.compression = le32(header + 16);
        colourCount = le32(header + 32);
    }
    if (planes != 1) failInvalid();

    const int bpp = layout.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) failInvalid();
    switch (layout.compression) {
    case compressionNone:
        break;
    case compressionRle8:
        if (bpp != 8) failInvalid();
        break;
    case compressionRle4:
        if (bpp != 4) failInvalid();
        break;
    case compressionBitfields:
        if (bpp != 16 && bpp != 32) failInvalid();
        break;
    default:
        failInvalid();
    }
    if (layout.width < 0 || layout.width > maxDimension || layout.rows > maxDimension) failInvalid();

    if (layout.compression == compressionBitfields) {
        // A 40-byte header is followed by the three masks; the longer ones hold them at offset 40.
        const std::uint8_t* masks = nullptr;
        if (headerSize == 40) {
            need(12);
            masks = file.data() + at;
            at += 12;
        } else if (headerSize >= 52) {
            masks = header + 40;
        } else {
            failInvalid();
        }
        for (int c = 0; c < 3; ++c) layout.masks[c] = le32(masks + 4 * c);
    } else if (bpp == 16) {
        layout.masks[0] = 0x7C00;
        layout.masks[1] = 0x03E0;
        layout.masks[2] = 0x001F;
    }

    if (headerSize == 12)
        colourCount = bpp <= 8 ? 1u << bpp : 0;
    else if (colourCount == 0 && bpp <= 8)
        colourCount = 1u << bpp;
    if (colourCount > 256) failInvalid();
    headers.colourCount = colourCount;
    headers.entrySize = headerSize == 12 ? 3 : 4;
    headers.tableAt = at;
    const bool toRgb32 = bpp == 16 || layout.compression == compressionBitfields;
    headers.pixelBytes = rowStride(layout.width, toRgb32 ? 32 : bpp) * static_cast<std::uint64_t>(layout.rows);
    if (headers.pixelBytes > maxPixelBytes) failInvalid();
    return headers;
}

bool isRle(const Layout& layout)
{
    return layout.compression == compressionRle8 || layout.compression == compressionRle4;
}

Picture decode(std::span<const std::uint8_t> file)
{
    if (file.empty()) return Picture{};
    const Headers headers = readHeaders(file, file.size());
    const Layout& layout = headers.layout;
    const int bpp = layout.bitsPerPixel;
    const std::uint64_t size = file.size();
    std::uint64_t at = headers.tableAt;
    auto need = [&](std::uint64_t bytes) {
        if (bytes > size - at) failStreamRead();
    };
    const std::uint64_t colourCount = headers.colourCount;
    const std::uint64_t entrySize = headers.entrySize;

    const bool toRgb32 = bpp == 16 || layout.compression == compressionBitfields;
    Picture picture;
    picture.bitsPerPixel = toRgb32 ? 32 : bpp;
    const std::uint64_t pixelBytes = headers.pixelBytes;

    need(colourCount * entrySize);
    picture.colours.resize(static_cast<std::size_t>(colourCount));
    for (auto& colour : picture.colours) {
        colour = Colour{file[at], file[at + 1], file[at + 2], 0};
        at += entrySize;
    }

    picture.width = static_cast<int>(layout.width);
    picture.height = static_cast<int>(layout.rows);
    if (picture.empty()) return picture;
    picture.bits.assign(static_cast<std::size_t>(pixelBytes), 0);

    const std::span<const std::uint8_t> data = file.subspan(static_cast<std::size_t>(at));
    if (toRgb32)
        convertToRgb32(data, layout, picture);
    else if (isRle(layout))
        decodeRle(data, layout, picture);
    else
        copyRows(data, layout, picture);
    return picture;
}

}  // namespace

std::uint64_t bitmapBytesUsed(std::span<const std::uint8_t> head)
{
    if (head.empty()) return 0;
    // A head shorter than bitmapHeadBytes is the whole file.
    const std::uint64_t fileSize = head.size() < bitmapHeadBytes ? head.size() : UINT64_MAX;
    const Headers headers = readHeaders(head, fileSize);
    const Layout& layout = headers.layout;
    const std::uint64_t pixelsAt = headers.tableAt + headers.colourCount * headers.entrySize;
    if (pixelsAt > maxFileBytes) failInvalid();
    if (isRle(layout)) {
        // Run-length data has no size of its own. No encoder needs more than a
        // delta (4 bytes) for every pixel, an end of line for every row and the
        // end marker; a longer stream is cut at the bound rather than refused.
        const std::uint64_t rows = static_cast<std::uint64_t>(layout.rows);
        const std::uint64_t longest = rows * (4 * static_cast<std::uint64_t>(layout.width) + 2) + 2;
        return std::min(pixelsAt + longest, maxFileBytes);
    }
    const std::uint64_t used = pixelsAt +
                               rowStride(layout.width, layout.bitsPerPixel) * static_cast<std::uint64_t>(layout.rows);
    if (used > maxFileBytes) failInvalid();
    return used;
}

BitmapSize bitmapSize(std::span<const std::uint8_t> head)
{
    if (head.empty()) return {};
    const std::uint64_t fileSize = head.size() < bitmapHeadBytes ? head.size() : UINT64_MAX;
    const Layout layout = readHeaders(head, fileSize).layout;
    return {layout.width, layout.rows};
}

std::vector<std::uint8_t> bitmapFileBuffer(std::uint64_t size)
{
    if (size > maxFileBytes) failInvalid();
    return refusedWhenOutOfMemory([size] { return std::vector<std::uint8_t>(static_cast<std::size_t>(size)); });
}

Picture readBitmap(std::span<const std::uint8_t> file)
{
    return refusedWhenOutOfMemory([file] { return decode(file); });
}

}  // namespace panyura::pictures
