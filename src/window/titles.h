#pragma once
#include <string_view>

namespace panyura::window {

// The application's title: its task-bar text and the caption of every box.
inline constexpr std::wstring_view applicationTitle = L"ぱにゅら";
// The main window's own caption (with a full-width space).
inline constexpr std::wstring_view mainWindowCaption = L"ぱにゅら　ムニョロとあそぼ";

// The id of the icon in the program's resources.
inline constexpr int iconResourceId = 1;

}  // namespace panyura::window
