#pragma once
// Windows only: a picture turned into a GDI DIB section, which the window
// paints and the stamp draws into.
#include "picture.h"
#include "win32_handles.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace panyura::window::bitmaps {

class PictureBitmap {
public:
    PictureBitmap() = default;
    // Throws PictureError with the Win32 error text when the system cannot
    // create the bitmap. An empty picture gives an empty PictureBitmap.
    explicit PictureBitmap(const pictures::Picture& picture);

    // Copies a picture of exactly this bitmap's size, depth and colour table
    // into its pixels. Why: a new DIB section's fresh pages cost more than the
    // copy. Returns false, with nothing changed, for any other picture.
    bool refill(const pictures::Picture& picture);

    // Returns true also for a bitmap moved from: everything below asks the
    // owner of the DIB section first, so no member needs clearing by hand.
    bool empty() const { return !bitmap_; }
    int width() const;
    int height() const;
    HBITMAP handle() const { return bitmap_.get(); }
    // Returns the header and colour table, for StretchDIBits and palettes.
    const BITMAPINFO* info() const;
    const void* bits() const { return empty() ? nullptr : bits_; }
    void* bits() { return empty() ? nullptr : bits_; }

private:
    static std::vector<std::uint8_t> bitmapInfo(const pictures::Picture& picture);
    void copyPixels(const pictures::Picture& picture);

    std::vector<std::uint8_t> info_;  // BITMAPINFOHEADER, then the colour table
    win32::Bitmap bitmap_;
    void* bits_ = nullptr;  // the DIB section's pixels, owned by it
};

// Returns the font of the stamp: regular weight, Shift-JIS character set, height
// -pointsToPixels(points, dpi) (8 points are 11 pixels at 96 dpi), no smoothing.
LOGFONTW stampFont(int points, int dpi, std::wstring_view faceName);

// Returns the text for a GDI call on a picture that failed with this code: the
// Win32 error text, or the reader's "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です" when the system gave no code.
std::wstring bitmapErrorText(DWORD code);

// Draws text into the bitmap's own pixels with its top-left corner at (0, 0):
// regular weight, `points` converted at `dpi` pixels per inch, textColour on an
// opaque box of boxColour the size of the text. A bitmap with a colour table
// gets the nearest entries of that table. An empty bitmap stays unmarked.
void stamp(PictureBitmap& bitmap, std::wstring_view text, int points, int dpi, std::wstring_view faceName,
           COLORREF textColour, COLORREF boxColour);

}  // namespace panyura::window::bitmaps
