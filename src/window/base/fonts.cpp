/*
 * Picks an installed font face and builds GDI fonts from face names. chooseFontFace tries the
 * designed face, then the substitutes in their order, and falls back on the face of the system's
 * GUI font. createFont fills in a description and makes the font, and measureTextHeight tells how
 * tall a line in it is.
 */
#include "fonts.h"

#include <algorithm>

namespace panyura::window::base {

namespace {

int CALLBACK noteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) noexcept
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

}  // namespace

bool isFontInstalled(std::wstring_view face)
{
    // LF_FACESIZE counts the closing null, so 31 characters is the longest name that fits. An
    // empty name would make the enumeration report every font and so look installed.
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    LOGFONTW wanted{};
    // DEFAULT_CHARSET finds the face whichever character sets it covers.
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::copy(face.begin(), face.end(), wanted.lfFaceName);
    bool found = false;
    win32::WindowDc screen(nullptr);
    EnumFontFamiliesExW(screen.get(), &wanted, noteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

std::wstring chooseFontFace()
{
    if (isFontInstalled(designedFace)) return std::wstring(designedFace);
    for (std::wstring_view face : substituteFaces)
        if (isFontInstalled(face)) return std::wstring(face);
    LOGFONTW gui{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    return gui.lfFaceName;
}

LOGFONTW fontDescription(std::wstring_view face, int height, int weight, BYTE quality)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = quality;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // Longer names are cut to 31 characters; the zeroed structure supplies the closing null.
    std::copy_n(face.begin(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1), font.lfFaceName);
    return font;
}

win32::Font createFont(std::wstring_view face, int height, int weight)
{
    const LOGFONTW font = fontDescription(face, height, weight);
    return win32::Font(CreateFontIndirectW(&font));
}

int measureTextHeight(HFONT font)
{
    win32::WindowDc screen(nullptr);
    win32::ScopedSelect selected(screen.get(), font);
    SIZE size{};
    GetTextExtentPoint32W(screen.get(), L"0", 1, &size);
    return size.cy;
}

int screenDpi()
{
    win32::WindowDc screen(nullptr);
    return GetDeviceCaps(screen.get(), LOGPIXELSY);
}

}  // namespace panyura::window::base
