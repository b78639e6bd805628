#pragma once
// The main window as designed, in one portable table: where every control
// lies, what it says, the window's caption and its fonts. The Win32 window
// and the browser page are both built from it.
#include "play.h"

#include <array>
#include <string_view>

namespace panyura::play {

// Client coordinates in pixels at 96 pixels per inch: left, top, right, bottom.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Size {
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

// The application's title: its task-bar text and the caption of every box.
inline constexpr std::wstring_view applicationTitle = L"ぱにゅら";
// The main window's own caption (with a full-width space).
inline constexpr std::wstring_view mainWindowCaption = L"ぱにゅら　ムニョロとあそぼ";

inline constexpr Point formPosition{198, 107};  // outer top-left corner, never scaled
inline constexpr Size designedClientSize{301, 355};

// A factor the designed geometry is laid out at: numerator / denominator, both positive.
struct Scale {
    int numerator = 1;
    int denominator = 1;

    friend constexpr bool operator==(const Scale&, const Scale&) = default;
};

// Returns a designed length at `scale`, rounded as the system's MulDiv rounds
// positive values: to nearest, halves up.
constexpr int scaled(int length, Scale scale)
{
    return static_cast<int>((static_cast<long long>(length) * scale.numerator * 2 + scale.denominator) /
                            (2LL * scale.denominator));
}

constexpr Size scaledClientSize(Scale scale)
{
    return {scaled(designedClientSize.width, scale), scaled(designedClientSize.height, scale)};
}

// Where the main window opens, and at what scale.
struct WindowPlacement {
    Scale scale;
    Point position;  // outer top-left corner, in screen coordinates
};

// Returns where and at what scale the main window opens on a monitor whose
// work area is `workArea` (screen coordinates). `frame` is what the window's
// frame adds to its client area.
// The scale is the font-height rule's (the text "0" measures
// `measuredTextHeight` pixels against the designed 12) where the whole window
// fits the work area at that scale; else the largest at which it fits.
// The window opens at formPosition where it lies wholly inside the work area
// there. Else it moves by the least amount that makes it fit: first its right
// and bottom edges in, then its left and top edges. Only a work area smaller
// than the frame itself leaves the window at the rule's scale and larger than
// the work area; its top-left corner, and so its caption, stays on screen.
WindowPlacement windowPlacement(int measuredTextHeight, Size frame, Rect workArea);
inline constexpr Rect designedPictureBox{0, 0, 300, 300};

// The fonts are designed for 96 pixels per inch, where the text "0" in the
// form's font is 12 pixels high; the scaling rule compares against these.
inline constexpr int designedDpi = 96;

// Returns the pixel height of a font of `points` at `dpi` pixels per inch,
// rounded as the system's MulDiv rounds, half away from zero: 8 points are
// 11 pixels at 96 pixels per inch, 13 at 120.
constexpr int pointsToPixels(int points, int dpi)
{
    const long long product = static_cast<long long>(points) * dpi;
    return static_cast<int>((product >= 0 ? product + 36 : product - 36) / 72);
}
inline constexpr int designedTextHeight = 12;
inline constexpr int designedFormFontHeight = -12;  // negative: character height without internal leading
inline constexpr int designedButtonFontHeight = -15;
inline constexpr bool buttonFontBold = true;

inline constexpr std::wstring_view designedFace = L"ＭＳ Ｐゴシック";
// Tried in this order where the designed face is not installed; the first
// has the same glyph widths, the others at least show the Japanese captions.
inline constexpr std::array<std::wstring_view, 5> substituteFaces{L"IPAPGothic", L"Meiryo UI", L"Yu Gothic UI",
                                                                  L"MS UI Gothic", L"Noto Sans CJK JP"};

struct ButtonDefinition {
    Button button;
    Rect rect;
    std::wstring_view caption;
};

// The buttons in the order of the window's definition; each later one lies
// above the earlier ones, so yameru_b takes the shared column x = 152.
inline constexpr std::array<ButtonDefinition, allButtons.size()> buttonDefinitions{{
    {Button::start_b, {0, 304, 301, 355}, L"ムニョロを呼ぶよ"},
    {Button::sikaru_b, {0, 304, 301, 355}, L"しかる"},
    {Button::yasa_b, {0, 304, 153, 355}, L"やさしくする"},
    {Button::yameru_b, {152, 304, 301, 355}, L"何もしない"},
    {Button::re_b, {0, 304, 301, 355}, L"もう一度する"},
}};

const ButtonDefinition& definition(Button b);

// The caption of the message box's one button.
inline constexpr std::wstring_view okCaption = L"OK";

}  // namespace panyura::play
