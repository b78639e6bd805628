#pragma once
// What each picture shows, in Japanese: the picture box's name for screen
// readers, in the browser and on Windows alike.
#include <string>
#include <string_view>

namespace panyura::pictures {

// Returns the description of the picture of that name; a general one for any other name.
std::wstring_view describePicture(std::wstring_view pictureName);
inline constexpr std::wstring_view startPictureDescription = L"ムニョロのいない部屋";
inline constexpr std::wstring_view emptyPictureDescription = L"何も写っていない絵";
// Returns what the stamp adds to the description.
std::wstring describeStamp(std::wstring_view text);

}  // namespace panyura::pictures
