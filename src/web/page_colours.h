#pragma once
// The window's colours in the page: the system's colours as the Windows
// program shows them. The style sheet knows each as a custom property
// (--face, …), the manifest and the page's theme colour use two of them.
// page_maker writes them out; they are set here only.
#include <string_view>

namespace panyura::web {

struct PageColour {
    std::string_view name;
    std::string_view value;  // #rrggbb
};

inline constexpr PageColour pageColours[] = {
    {"face", "#f5f5f5"},  // button face, the window background
    {"light", "#e3e3e3"},
    {"highlight", "#ffffff"},
    {"shadow", "#a6a6a6"},
    {"dark-shadow", "#6a6a6a"},
    {"frame", "#9e9e9e"},  // window frame: the focused button's outline
    {"active-caption", "#3296fa"},
    {"inactive-caption", "#808080"},
    {"inactive-caption-text", "#c8c8c8"},
    {"desktop", "#256f95"},
    {"text", "#000000"},
};

// Why checked: a colour the browser cannot read leaves its property unset, unseen.
consteval bool allHexColours()
{
    for (const PageColour& c : pageColours) {
        if (c.value.size() != 7 || c.value[0] != '#') return false;
        for (char d : c.value.substr(1))
            if (!((d >= '0' && d <= '9') || (d >= 'a' && d <= 'f'))) return false;
    }
    return true;
}
static_assert(allHexColours(), "each page colour is #rrggbb, in lower case");

// Returns the colour of that name; a name the table lacks does not compile.
consteval std::string_view pageColour(std::string_view name)
{
    for (const PageColour& c : pageColours)
        if (c.name == name) return c.value;
    throw "no such colour";
}

// Installed, the page opens as a window of its own in the window's colours:
// the caption's as the theme, the face's behind the page while it starts.
inline constexpr std::string_view themeColour = pageColour("active-caption");
inline constexpr std::string_view backgroundColour = pageColour("face");

}  // namespace panyura::web
