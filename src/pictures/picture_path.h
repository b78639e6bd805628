#pragma once
#include <string>
#include <string_view>

namespace panyura::pictures {

// Returns the file of a picture: the executable's full path cut after its last
// separator, then "\cg\", the name and ".bmp". Why both separators before "cg"
// stay: the open-failure message shows the path as built.
std::wstring picturePath(std::wstring_view executablePath, std::wstring_view pictureName);

}  // namespace panyura::pictures
