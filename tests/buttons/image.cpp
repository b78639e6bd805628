/*
 * Turns a button's appearance into an Image, a plain list of colours, and measures such images.
 * Each picture is made on a Canvas, a bitmap in memory that GDI draws into and image() then copies
 * out, so the result outlives the GDI objects. printButton asks the button to draw, drawDirectly
 * sends its parent a made-up draw request, and captureFromScreen copies what is already there. The
 * measuring functions count an inset inwards from the outer edge.
 */
#include "image.h"

#include <cstdio>

#include "win32_handles.h"

namespace buttons_test {
namespace {

// A top-down 32-bit DIB section selected into a memory DC.
class Canvas {
public:
    Canvas(int width, int height)
        : width_(width),
          height_(height),
          dc_(nullptr),
          bitmap_(dibSection(dc_.get(), width, height, &bits_)),
          selected_(dc_.get(), bitmap_.get())
    {
    }

    HDC dc() const { return dc_.get(); }

    Image image() const
    {
        // GDI may still hold drawing calls in a batch; without the flush the bits could be read
        // before the drawing has reached them.
        GdiFlush();
        Image result{width_, height_, {}};
        result.pixels.reserve(static_cast<size_t>(width_) * height_);
        const auto* bgra = static_cast<const unsigned char*>(bits_);
        // Memory holds blue, green, red and an unused byte. At 4 bytes a pixel the rows have no
        // padding, so one running pointer crosses them all.
        for (int i = 0; i < width_ * height_; ++i, bgra += 4) result.pixels.push_back(RGB(bgra[2], bgra[1], bgra[0]));
        return result;
    }

private:
    static HBITMAP dibSection(HDC dc, int width, int height, void** bits)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes row 0 the top one, the order in which image() stores its pixels.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
    }

    int width_;
    int height_;
    // Must stay declared before bitmap_: members are initialised in this order, and a later
    // nullptr would wipe out the address CreateDIBSection wrote here. The memory belongs to the
    // bitmap.
    void* bits_ = nullptr;
    panyura::win32::MemoryDc dc_;
    panyura::win32::Bitmap bitmap_;
    panyura::win32::ScopedSelect selected_;
};

SIZE clientSize(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    return {r.right, r.bottom};
}

}  // namespace

Image printButton(HWND button)
{
    const SIZE size = clientSize(button);
    Canvas canvas(size.cx, size.cy);
    SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    return canvas.image();
}

// Asks for no drawing, so the window must have been painted before the call.
Image captureFromScreen(HWND window)
{
    const SIZE size = clientSize(window);
    Canvas canvas(size.cx, size.cy);
    panyura::win32::WindowDc screen(window);
    BitBlt(canvas.dc(), 0, 0, size.cx, size.cy, screen.get(), 0, 0, SRCCOPY);
    return canvas.image();
}

Image drawDirectly(HWND button, UINT itemState, COLORREF background)
{
    const SIZE size = clientSize(button);
    Canvas canvas(size.cx, size.cy);
    SetBkColor(canvas.dc(), background);
    SetBkMode(canvas.dc(), OPAQUE);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(button));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = itemState;
    item.hwndItem = button;
    item.hDC = canvas.dc();
    item.rcItem = {0, 0, size.cx, size.cy};
    // Drawn by the row, through the parent, as every paint of the button is.
    SendMessageW(GetParent(button), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    return canvas.image();
}

Image drawText(HFONT font, const std::wstring& text, SIZE size, POINT origin, COLORREF fill)
{
    Canvas canvas(size.cx, size.cy);
    RECT all{0, 0, size.cx, size.cy};
    const panyura::win32::Brush brush(CreateSolidBrush(fill));
    FillRect(canvas.dc(), &all, brush.get());
    const panyura::win32::ScopedSelect selected(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), GetSysColor(COLOR_WINDOWTEXT));
    TextOutW(canvas.dc(), origin.x, origin.y, text.c_str(), static_cast<int>(text.size()));
    return canvas.image();
}

// Goes clockwise from the top left corner. Each side leaves its last corner to the next one, so no
// corner comes twice: 5 by 4 pixels at inset 0 give 4 + 3 + 4 + 3 = 14.
std::vector<COLORREF> ring(const Image& image, int inset)
{
    std::vector<COLORREF> result;
    const int left = inset, top = inset, right = image.width - 1 - inset, bottom = image.height - 1 - inset;
    for (int x = left; x < right; ++x) result.push_back(image.at(x, top));
    for (int y = top; y < bottom; ++y) result.push_back(image.at(right, y));
    for (int x = right; x > left; --x) result.push_back(image.at(x, bottom));
    for (int y = bottom; y > top; --y) result.push_back(image.at(left, y));
    return result;
}

RECT inkBox(const Image& image, RECT area, COLORREF background)
{
    // Starts inside out, so the first ink pixel sets all four sides; right and bottom are
    // exclusive. In an area of 10 by 10 at the origin, ink at (3, 4) alone gives {3, 4, 4, 5}, and
    // no ink gives back {10, 10, 0, 0}.
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (image.at(x, y) == background) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box;
}

// One side of a ring as a row or column of pixels, without its corners.
std::vector<COLORREF> side(const Image& image, int inset, char which)
{
    std::vector<COLORREF> pixels;
    const int right = image.width - 1 - inset, bottom = image.height - 1 - inset;
    // Any letter other than t, b and l is taken as the right side.
    if (which == 't' || which == 'b')
        for (int x = inset + 1; x < right; ++x) pixels.push_back(image.at(x, which == 't' ? inset : bottom));
    else
        for (int y = inset + 1; y < bottom; ++y) pixels.push_back(image.at(which == 'l' ? inset : right, y));
    return pixels;
}

// A dotted line: along every side, face and non-face pixels take turns.
bool dottedRing(const Image& image, int inset)
{
    for (char which : {'t', 'r', 'b', 'l'}) {
        const auto pixels = side(image, inset, which);
        // Written as i + 1 < size because size - 1 would wrap round on an empty side.
        for (size_t i = 0; i + 1 < pixels.size(); ++i)
            if ((pixels[i] == GetSysColor(COLOR_BTNFACE)) == (pixels[i + 1] == GetSysColor(COLOR_BTNFACE)))
                return false;
    }
    return true;
}

// Compares plain sums of the channels, so RGB(255, 0, 0) beats RGB(80, 80, 80) by 255 to 240;
// equal sums are not brighter.
bool brighter(COLORREF a, COLORREF b)
{
    return GetRValue(a) + GetGValue(a) + GetBValue(a) > GetRValue(b) + GetGValue(b) + GetBValue(b);
}

bool Image::savedAsBmp(const std::wstring& path) const
{
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    const DWORD bytes = static_cast<DWORD>(pixels.size() * 4);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + bytes;
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out) return false;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    for (COLORREF c : pixels) {
        const unsigned char bgra[4] = {GetBValue(c), GetGValue(c), GetRValue(c), 0};
        std::fwrite(bgra, 4, 1, out);
    }
    // Closing writes out what is still buffered, and a failure there makes the answer false.
    return std::fclose(out) == 0;
}

}  // namespace buttons_test
