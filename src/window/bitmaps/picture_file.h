#pragma once
// Windows only: loading picture files from the folder "cg" beside the executable.
#include "picture.h"

#include <string>
#include <string_view>

namespace panyura::window::bitmaps {

// The executable's own full path (GetModuleFileNameW, any length).
std::wstring executablePath();

// Reads the named picture fresh from disk: the file is opened for reading
// without sharing. Throws PictureError ("ﾌｧｲﾙ %s は開けません" and the reader's texts).
pictures::Picture loadPicture(std::wstring_view pictureName);

// Reads one bitmap file given by its full path, as loadPicture does.
pictures::Picture loadPictureFile(const std::wstring& path);

}  // namespace panyura::window::bitmaps
