#pragma once
#include "picture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace panyura::pictures {

// Returns how many bytes from the start of a bitmap file readBitmap can use at
// most, judged from `head`: the file's first bitmapHeadBytes bytes, or the whole
// file when it is shorter. readBitmap ignores the bytes beyond, so a caller
// reads no more of the file than that. Throws PictureError with readBitmap's
// text for headers it refuses, and "invalid bitmap" for headers that ask for
// more than the reader's bound.
inline constexpr std::size_t bitmapHeadBytes = 14 + 124 + 12;  // file header + largest info header + masks
std::uint64_t bitmapBytesUsed(std::span<const std::uint8_t> head);

// The width and height the same headers claim (0 x 0 for an empty file). Why:
// a platform that cannot draw a picture must refuse it before room is made
// for it. bitmapSize throws as bitmapBytesUsed does.
struct BitmapSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};
BitmapSize bitmapSize(std::span<const std::uint8_t> head);

// Returns room for `size` bytes of a bitmap file (at most bitmapBytesUsed), to
// be read into and passed to readBitmap. Throws PictureError
// ("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"), as readBitmap does for the picture, when `size` is
// more than any bitmap within the reader's limits uses or more than this
// process can hold just now.
std::vector<std::uint8_t> bitmapFileBuffer(std::uint64_t size);

// Decodes a Windows bitmap file held in memory. Throws PictureError with the
// text the error box shows. An empty file is an empty 0 x 0 picture.
Picture readBitmap(std::span<const std::uint8_t> file);

}  // namespace panyura::pictures
