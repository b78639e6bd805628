#pragma once
#include "picture.h"

namespace panyura::pictures {

// Decodes a Windows bitmap file held in memory. Throws PictureError with the
// text the error box shows. An empty file is an empty 0 x 0 picture.
Picture readBitmap(std::span<const std::uint8_t> file);

}  // namespace panyura::pictures
