#pragma once
// Texts of the page that the module and the page maker share.
#include <string>
#include <string_view>

namespace panyura::web {

// The form's fonts as CSS asks for them: the designed face, the face Wine
// maps it to, then the substitutes, then the platform's Japanese gothic.
std::string fontFamilies();

// The page's description, for search results and the installed app.
inline constexpr std::string_view pageDescription =
    "ムニョロを呼んで、しかって、やさしくしたり、何もしなかったり。ブラウザで遊べる小さなおもちゃです。";

}  // namespace panyura::web
