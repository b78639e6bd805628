#include "game_button.h"

#include "win32_handles.h"

#include <iterator>

namespace panyura::window::buttons {
namespace {

// Returns the margin before a length `inner` centred in `outer`. An odd pixel
// left over goes to this side, where DT_CENTER would put it after.
int leadingMargin(int outer, int inner) noexcept
{
    const int spare = outer - inner;
    return spare - spare / 2;
}

}  // namespace

void drawGameButton(const DRAWITEMSTRUCT& item, bool outlined, bool dotted) noexcept
{
    HDC dc = item.hDC;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;

    RECT face = item.rcItem;
    if (outlined) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&face, -1, -1);
    }
    if (pressed) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&face, -1, -1);
        FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    } else {
        DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE | BF_ADJUST);
    }

    // The captions are a few characters; a longer text would be cut here.
    wchar_t text[64];
    const int length = GetWindowTextW(item.hwndItem, text, static_cast<int>(std::size(text)));
    if (length > 0) {
        auto font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
        win32::ScopedSelect selected(dc, font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text, length, &extent);
        // Centred in the whole button: the frames are the same width on
        // opposite sides, so this is also centred in the face.
        const RECT& r = item.rcItem;
        const int shift = pressed ? 1 : 0;
        const int x = r.left + leadingMargin(r.right - r.left, extent.cx) + shift;
        const int y = r.top + leadingMargin(r.bottom - r.top, extent.cy) + shift;
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        ExtTextOutW(dc, x, y, ETO_CLIPPED, &face, text, static_cast<UINT>(length), nullptr);
        SetTextAlign(dc, oldAlign);
        SetTextColor(dc, oldColour);
        SetBkMode(dc, oldMode);
    }

    if (dotted) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace panyura::window::buttons
