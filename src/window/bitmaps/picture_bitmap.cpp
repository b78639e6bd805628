#include "picture_bitmap.h"

#include "fonts.h"
#include "win32_error.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace panyura::window::bitmaps {

namespace {

[[noreturn]] void failWin32() { throw pictures::PictureError(bitmapErrorText(GetLastError())); }

// Returns the entry of the table closest to the colour, the first of equals.
COLORREF nearestEntry(const RGBQUAD* table, std::size_t count, COLORREF colour)
{
    static_assert(sizeof(pictures::Colour) == sizeof(RGBQUAD));
    const pictures::Colour wanted{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
    const pictures::Colour found = pictures::nearestColour({reinterpret_cast<const pictures::Colour*>(table), count},
                                                           wanted);
    return RGB(found.red, found.green, found.blue);
}

}  // namespace

std::wstring bitmapErrorText(DWORD code)
{
    return code == 0 ? std::wstring(pictures::error_text::invalidBitmap) : win32::win32ErrorText(code);
}

PictureBitmap::PictureBitmap(const pictures::Picture& picture)
{
    if (picture.empty()) return;
    if (picture.width < 0 || picture.height < 0)
        throw pictures::PictureError(std::wstring(pictures::error_text::invalidBitmap));
    info_ = bitmapInfo(picture);

    SetLastError(0);
    void* bits = nullptr;
    win32::Bitmap bitmap(CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info_.data()), DIB_RGB_COLORS,
                                          &bits, nullptr, 0));
    if (!bitmap || !bits) failWin32();
    bitmap_ = std::move(bitmap);
    bits_ = bits;
    copyPixels(picture);
}

bool PictureBitmap::refill(const pictures::Picture& picture)
{
    if (empty() || picture.empty() || picture.width < 0 || picture.height < 0) return false;
    if (bitmapInfo(picture) != info_) return false;
    GdiFlush();  // drawing into the pixels (a stamp) may still be queued
    copyPixels(picture);
    return true;
}

std::vector<std::uint8_t> PictureBitmap::bitmapInfo(const pictures::Picture& picture)
{
    const std::size_t colourCount = std::min<std::size_t>(picture.colours.size(), 256);
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + colourCount * sizeof(RGBQUAD), 0);

    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = picture.width;
    header.biHeight = picture.height;  // bottom-up, as the picture keeps its rows
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(picture.bitsPerPixel);
    header.biCompression = BI_RGB;
    header.biClrUsed = static_cast<DWORD>(colourCount);
    std::memcpy(info.data(), &header, sizeof header);
    static_assert(sizeof(pictures::Colour) == sizeof(RGBQUAD));
    if (colourCount) std::memcpy(info.data() + sizeof header, picture.colours.data(), colourCount * sizeof(RGBQUAD));
    return info;
}

void PictureBitmap::copyPixels(const pictures::Picture& picture)
{
    // Why 64 bits: a picture made by hand may claim more than a 32-bit size holds.
    const std::uint64_t size = pictures::rowStride(picture.width, picture.bitsPerPixel) * std::uint64_t(picture.height);
    const std::size_t copied = static_cast<std::size_t>(std::min<std::uint64_t>(size, picture.bits.size()));
    std::memcpy(bits_, picture.bits.data(), copied);
    // Pixels the picture lacks are blank, also in a bitmap that held another picture.
    std::memset(static_cast<std::uint8_t*>(bits_) + copied, 0, static_cast<std::size_t>(size - copied));
}

int PictureBitmap::width() const { return empty() ? 0 : info()->bmiHeader.biWidth; }
int PictureBitmap::height() const { return empty() ? 0 : info()->bmiHeader.biHeight; }

const BITMAPINFO* PictureBitmap::info() const
{
    return empty() ? nullptr : reinterpret_cast<const BITMAPINFO*>(info_.data());
}

LOGFONTW stampFont(int points, int dpi, std::wstring_view faceName)
{
    // Why no smoothing: glyphs stay crisp as the small bitmap faces draw them,
    // and no colour appears that a picture with a colour table does not have.
    return base::fontDescription(faceName, -play::pointsToPixels(points, dpi), FW_NORMAL, NONANTIALIASED_QUALITY);
}

void stamp(PictureBitmap& bitmap, std::wstring_view text, int points, int dpi, std::wstring_view faceName,
           COLORREF textColour, COLORREF boxColour)
{
    if (bitmap.empty() || text.empty()) return;

    const win32::MemoryDc dc(nullptr);
    if (!dc.get()) failWin32();
    const LOGFONTW logFont = stampFont(points, dpi, faceName);
    const win32::Font font(CreateFontIndirectW(&logFont));
    if (!font) failWin32();
    const win32::ScopedSelect selectedBitmap(dc.get(), bitmap.handle());
    if (!selectedBitmap.ok()) failWin32();
    const win32::ScopedSelect selectedFont(dc.get(), font.get());
    if (!selectedFont.ok()) failWin32();

    COLORREF ink = textColour;
    COLORREF paper = boxColour;
    const BITMAPINFOHEADER& header = bitmap.info()->bmiHeader;
    if (header.biBitCount <= 8) {
        // Why the table's own entries, named exactly: then no depth of table,
        // not even two entries, can turn them into anything else.
        const RGBQUAD* table = bitmap.info()->bmiColors;
        ink = nearestEntry(table, header.biClrUsed, textColour);
        paper = nearestEntry(table, header.biClrUsed, paper);
    }

    const int length = static_cast<int>(text.size());
    SIZE extent{};
    if (!GetTextExtentPoint32W(dc.get(), text.data(), length, &extent)) failWin32();
    const RECT box{0, 0, extent.cx, extent.cy};
    SetTextAlign(dc.get(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetBkMode(dc.get(), OPAQUE);
    SetBkColor(dc.get(), paper);
    SetTextColor(dc.get(), ink);
    if (!ExtTextOutW(dc.get(), 0, 0, ETO_OPAQUE, &box, text.data(), static_cast<UINT>(length), nullptr)) failWin32();
    GdiFlush();  // the bits are read straight after
}

}  // namespace panyura::window::bitmaps
