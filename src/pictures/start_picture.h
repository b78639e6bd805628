#pragma once
#include "picture.h"

namespace panyura::pictures {

// Returns the empty scene shown before the first picture file is loaded:
// 50 x 50, 8 bits per pixel, 256-entry colour table. Built in, never read from disk.
const Picture& startPicture();

}  // namespace panyura::pictures
