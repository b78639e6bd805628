#pragma once
// The picture box `cg`: the picture on show as a DIB section, painted
// stretched into its place in the window that holds it, with the palette its
// colours need on a screen of 256 colours or fewer. It is no child window:
// the holder paints it from its own WM_PAINT and passes it the palette messages.
#include "picture_bitmap.h"
#include "win32_handles.h"

#include <windows.h>

#include <string_view>
#include <vector>

namespace panyura::window::bitmaps {

class PictureBox {
public:
    // Throws PictureError when the system cannot make the bitmap.
    PictureBox(const RECT& place, const pictures::Picture& first);

    // Paints into `window` from now on, and makes the palette for it.
    void attach(HWND window);

    // Shows the picture at the next paint. Throws PictureError, with the
    // picture on show left as it was.
    void show(const pictures::Picture& picture);
    // Draws the text into the picture on show; see bitmaps::stamp.
    void stamp(std::wstring_view text, int points, int dpi, std::wstring_view faceName, COLORREF textColour,
               COLORREF boxColour);

    // Paints the picture stretched over the box, or the button face while there is none.
    void paint(HDC dc) const;

    // Reads the screen's depth again and remakes the palette. Why: a switch to
    // or from 256 colours changes whether the picture needs one.
    void onDisplayChange();
    // Realizes the palette in the window. Returns true when that changed the
    // colours; the box is then repainted.
    bool realizePalette(bool background);

private:
    void set(const pictures::Picture& picture);
    void readScreenCaps();
    void makePalette();
    void invalidate() const;

    RECT place_;
    HWND window_ = nullptr;
    PictureBitmap bitmap_;
    // The colour table of the picture on show (none above 8 bits per pixel),
    // and the palette made of it on a screen of 256 colours or fewer.
    std::vector<pictures::Colour> paletteColours_;
    win32::Palette palette_;
    // Why kept: read at creation and on a display change, not at every paint
    // and load of the arrival.
    int screenBits_ = 0;
    bool paletteScreen_ = false;
};

}  // namespace panyura::window::bitmaps
