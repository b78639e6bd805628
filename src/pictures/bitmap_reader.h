#pragma once
#include "picture.h"

#include <vector>

namespace panyura::pictures {

// Room for a whole bitmap file of `size` bytes, to be read into and passed to
// readBitmap. Throws PictureError ("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です") for a file larger
// than any bitmap within the reader's limits, and for one this process cannot
// hold just now, as readBitmap does for the picture.
std::vector<std::uint8_t> bitmapFileBuffer(std::uint64_t size);

// Decodes a Windows bitmap file held in memory. Throws PictureError with the
// text the error box shows. An empty file is an empty 0 x 0 picture.
Picture readBitmap(std::span<const std::uint8_t> file);

}  // namespace panyura::pictures
