#pragma once
// The one face every text of the program is drawn in.
#include "win_handles.h"

#include <array>
#include <string>
#include <string_view>

namespace panyura::window {

inline constexpr std::wstring_view designedFace = L"ＭＳ Ｐゴシック";
// Tried in this order where the designed face is not installed; the first
// has the same glyph widths, the others at least show the Japanese captions.
inline constexpr std::array<std::wstring_view, 5> substituteFaces{
    L"IPAPGothic", L"Meiryo UI", L"Yu Gothic UI", L"MS UI Gothic", L"Noto Sans CJK JP"};

// True when a font family of that name is installed (asked of the system's
// font list; CreateFontW would quietly give some other face instead).
bool isFontInstalled(std::wstring_view face);

// The designed face, else the first installed substitute, else the face of
// the default GUI font. The window and the stamp both use what this returns.
std::wstring chooseFontFace();

// A Shift-JIS font of that face; height as for LOGFONT (negative: character
// height without internal leading).
Font createFont(std::wstring_view face, int height, int weight);

// The height of the text "0" in that font on the screen.
int measureTextHeight(HFONT font);

// The screen's pixels per inch.
int screenDpi();

}  // namespace panyura::window
