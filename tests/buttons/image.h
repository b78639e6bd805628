#pragma once
// Buttons rendered to 32-bit bitmaps, and the pixel questions the tests ask.
#include <windows.h>

#include <string>
#include <vector>

namespace buttons_test {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // rows top-down

    COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool savedAsBmp(const std::wstring& path) const;
};

// The button as it paints itself into a DC it is given (WM_PRINTCLIENT),
// through its parent's WM_DRAWITEM and its own state.
Image printButton(HWND button);

// The button's pixels as they are on the screen now.
Image captureFromScreen(HWND window);

// The button drawn for a WM_DRAWITEM sent to its parent, on a bitmap whose DC
// has `background` as its background colour, with the given item state.
Image drawDirectly(HWND button, UINT itemState, COLORREF background);

// Text drawn with TextOutW at `origin` on a plain `fill`, to learn where a
// font puts its ink relative to the point it is drawn at.
Image drawText(HFONT font, const std::wstring& text, SIZE size, POINT origin, COLORREF fill);

// The pixels of the one-pixel ring `inset` pixels inside the edges, clockwise
// from the top-left corner.
std::vector<COLORREF> ring(const Image& image, int inset);

// The smallest box holding every pixel inside `area` that differs from
// `background`; empty (right <= left) when there is none.
RECT inkBox(const Image& image, RECT area, COLORREF background);

// One side of a ring ('t', 'r', 'b' or 'l'), without its corners.
std::vector<COLORREF> side(const Image& image, int inset, char which);

// A dotted line on ring `inset`: along every side, pixels in the button-face
// colour and others take turns.
bool dottedRing(const Image& image, int inset);

bool brighter(COLORREF a, COLORREF b);  // by the sum of the channels

}  // namespace buttons_test
