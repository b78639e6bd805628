#pragma once
// Windows only: a picture turned into a GDI DIB section, which the window
// paints and the stamp draws into.
#include "picture.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace panyura::pictures {

class PictureBitmap {
public:
    PictureBitmap() = default;
    // Throws PictureError with the Win32 error text when the system cannot
    // create the bitmap. An empty picture gives an empty PictureBitmap.
    explicit PictureBitmap(const Picture& picture);
    PictureBitmap(PictureBitmap&& other) noexcept;
    PictureBitmap& operator=(PictureBitmap&& other) noexcept;
    PictureBitmap(const PictureBitmap&) = delete;
    PictureBitmap& operator=(const PictureBitmap&) = delete;
    ~PictureBitmap();

    // Puts a picture of exactly this bitmap's size, depth and colour table
    // into its pixels, saving a new DIB section (whose fresh pages cost more
    // than the copy). False, with nothing changed, for any other picture.
    bool refill(const Picture& picture);

    bool empty() const { return bitmap_ == nullptr; }
    int width() const;
    int height() const;
    HBITMAP handle() const { return bitmap_; }
    // The header and colour table, for StretchDIBits and palettes.
    const BITMAPINFO* info() const;
    const void* bits() const { return bits_; }
    void* bits() { return bits_; }

private:
    static std::vector<std::uint8_t> bitmapInfo(const Picture& picture);
    void copyPixels(const Picture& picture);

    std::vector<std::uint8_t> info_;  // BITMAPINFOHEADER, then masks or colour table
    HBITMAP bitmap_ = nullptr;
    void* bits_ = nullptr;
};

// Draws text into the bitmap's own pixels with its top-left corner at (0, 0):
// regular weight, `points` converted at `dpi` pixels per inch, textColour on an
// opaque white box the size of the text. In a bitmap with a colour table the
// nearest entries of that table are used. No mark on an empty bitmap.
// The font of the stamp: regular weight, Shift-JIS character set, height
// -MulDiv(points, dpi, 72) (8 points are 11 pixels at 96 dpi), no smoothing.
LOGFONTW stampFont(int points, int dpi, std::wstring_view faceName);

// "Win32 ｴﾗｰ。ｺｰﾄﾞ: %d." and on a second line the system's message for the code;
// the reader's "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です" when the code is 0.
std::wstring win32ErrorText(DWORD code);

void stamp(PictureBitmap& bitmap, std::wstring_view text, int points, int dpi, std::wstring_view faceName,
           COLORREF textColour);

}  // namespace panyura::pictures
