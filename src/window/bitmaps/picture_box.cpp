#include "picture_box.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace panyura::window::bitmaps {

PictureBox::PictureBox(const RECT& place, const pictures::Picture& first) : place_(place)
{
    set(first);
    readScreenCaps();
}

void PictureBox::attach(HWND window)
{
    window_ = window;
    makePalette();
}

void PictureBox::show(const pictures::Picture& picture)
{
    // Why refill first: the frames of the arrival share their size and colours,
    // so each goes into the bitmap on show rather than into a new DIB section,
    // and the palette of those colours stays.
    if (!bitmap_.refill(picture)) {
        set(picture);
        makePalette();
    }
    invalidate();
}

void PictureBox::stamp(std::wstring_view text, int points, int dpi, std::wstring_view faceName, COLORREF textColour,
                       COLORREF boxColour)
{
    bitmaps::stamp(bitmap_, text, points, dpi, faceName, textColour, boxColour);
    invalidate();
}

void PictureBox::paint(HDC dc) const
{
    if (bitmap_.empty()) {
        FillRect(dc, &place_, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    const BITMAPINFO* info = bitmap_.info();
    std::optional<win32::ScopedPalette> selected;
    if (palette_) {
        selected.emplace(dc, palette_.get(), GetActiveWindow() != window_);
        RealizePalette(dc);
    }
    // Nearest neighbour: each pixel of the box takes the colour of one pixel of
    // the picture. Only a screen of 256 colours or fewer halftones a picture
    // with more colours than it can show.
    const bool halftone = screenBits_ <= 8 && info->bmiHeader.biBitCount > screenBits_;
    SetStretchBltMode(dc, halftone ? HALFTONE : COLORONCOLOR);
    if (halftone) SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, place_.left, place_.top, place_.right - place_.left, place_.bottom - place_.top, 0, 0,
                  bitmap_.width(), bitmap_.height(), bitmap_.bits(), info, DIB_RGB_COLORS, SRCCOPY);
}

void PictureBox::onDisplayChange()
{
    readScreenCaps();
    makePalette();
}

bool PictureBox::realizePalette(bool background)
{
    if (!palette_ || !window_) return false;
    win32::WindowDc dc(window_);
    win32::ScopedPalette selected(dc.get(), palette_.get(), background);
    const bool changed = RealizePalette(dc.get()) > 0;
    if (changed) invalidate();
    return changed;
}

void PictureBox::set(const pictures::Picture& picture)
{
    // Why converted first: a failure then leaves the current picture on show.
    PictureBitmap bitmap(picture);
    std::vector<pictures::Colour> colours;
    if (picture.bitsPerPixel <= 8) colours = picture.colours;
    bitmap_ = std::move(bitmap);
    paletteColours_ = std::move(colours);
}

void PictureBox::readScreenCaps()
{
    win32::WindowDc screen(nullptr);
    screenBits_ = GetDeviceCaps(screen.get(), BITSPIXEL) * GetDeviceCaps(screen.get(), PLANES);
    paletteScreen_ = (GetDeviceCaps(screen.get(), RASTERCAPS) & RC_PALETTE) != 0;
}

void PictureBox::makePalette()
{
    palette_.reset();
    if (!paletteScreen_ || paletteColours_.empty()) return;
    const std::size_t count = std::min<std::size_t>(paletteColours_.size(), 256);
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const pictures::Colour& c = paletteColours_[i];
        logical->palPalEntry[i] = {c.red, c.green, c.blue, 0};
    }
    palette_.reset(CreatePalette(logical));
    if (window_) realizePalette(GetActiveWindow() != window_);
}

void PictureBox::invalidate() const
{
    if (window_) InvalidateRect(window_, &place_, FALSE);
}

}  // namespace panyura::window::bitmaps
