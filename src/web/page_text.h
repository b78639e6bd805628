#pragma once
// Texts of the page that the module and the page maker share.
#include <string>
#include <string_view>

namespace panyura::web {

// The form's fonts as CSS asks for them: the designed face, the face Wine
// maps it to, then the substitutes, then the platform's Japanese gothic.
std::string fontFamilies();

// The picture box's text alternative: what a picture shows, in Japanese.
std::string describePicture(std::wstring_view pictureName);
inline constexpr std::string_view startPictureDescription = "ムニョロのいない部屋";
inline constexpr std::string_view emptyPictureDescription = "何も写っていない絵";
// What the stamp adds to the description.
std::string describeStamp(std::wstring_view text);

// The page's description, for search results and the installed app.
inline constexpr std::string_view pageDescription =
    "ムニョロを呼んで、しかって、やさしくしたり、何もしなかったり。ブラウザで遊べる小さなおもちゃです。";

}  // namespace panyura::web
