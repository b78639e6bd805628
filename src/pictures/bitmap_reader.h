#pragma once
#include "picture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace panyura::pictures {

// How many bytes from the start of a bitmap file readBitmap can use at most, judged from the file's
// first bytes: `head` holds its first bitmapHeadBytes bytes, or the whole file when it is shorter.
// Throws PictureError (invalid bitmap) when the headers ask for more than the reader's bound.
// Headers that readBitmap refuses get its text here already. Whatever lies
// beyond that many bytes is ignored, so a caller reads no more of the file.
inline constexpr std::size_t bitmapHeadBytes = 14 + 124 + 12;  // file header + largest info header + masks
std::uint64_t bitmapBytesUsed(std::span<const std::uint8_t> head);

// The width and height the same headers claim (0 x 0 for an empty file), for a
// platform that must refuse a picture it cannot draw before room is made for
// it. Throws as bitmapBytesUsed does.
struct BitmapSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};
BitmapSize bitmapSize(std::span<const std::uint8_t> head);

// Room for `size` bytes of a bitmap file (at most bitmapBytesUsed), to be read
// into and passed to readBitmap. Throws PictureError ("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です")
// for more than any bitmap within the reader's limits uses, and for room this
// process cannot hold just now, as readBitmap does for the picture.
std::vector<std::uint8_t> bitmapFileBuffer(std::uint64_t size);

// Decodes a Windows bitmap file held in memory. Throws PictureError with the
// text the error box shows. An empty file is an empty 0 x 0 picture.
Picture readBitmap(std::span<const std::uint8_t> file);

}  // namespace panyura::pictures
