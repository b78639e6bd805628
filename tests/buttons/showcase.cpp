// Puts the button row in one look on the screen and waits, so that a script
// can take a screenshot of it:
//
//   button_showcase LOOK FOLDER
//
// LOOK is normal, focused, pressed, inactive or scolded. Writes FOLDER/LOOK.bmp
// (the buttons as they render themselves) and FOLDER/LOOK.ready (the row's place
// on the screen: x y width height), then waits until FOLDER/LOOK.done exists.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "image.h"
#include "row_fixture.h"

using namespace buttons_test;

namespace {

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The row as it renders itself, with the overlapping pair in stacking order.
Image renderRow(const RowFixture& form)
{
    Image row{301, 51, std::vector<COLORREF>(301 * 51, GetSysColor(COLOR_BTNFACE))};
    for (int tab : {start_b, sikaru_b, yasa_b, yameru_b, re_b}) {
        HWND button = form.button(tab);
        if (!IsWindowVisible(button)) continue;
        RECT r{};
        GetWindowRect(button, &r);
        MapWindowPoints(nullptr, form.hwnd(), reinterpret_cast<POINT*>(&r), 2);
        const Image image = printButton(button);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) row.pixels[y * 301 + r.left + x] = image.at(x, y);
    }
    return row;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fputs("usage: button_showcase LOOK FOLDER\n", stderr);
        return 2;
    }
    const std::wstring look = argv[1];
    const std::wstring base = std::wstring(argv[2]) + L"\\" + look;

    RowFixture form;
    if (look == L"normal") {
        SetFocus(form.hwnd());
    } else if (look == L"focused") {
        SetFocus(form.button(start_b));
    } else if (look == L"pressed") {
        mouseDown(form.centreOf(start_b));
    } else if (look == L"scolded") {
        form.showOnly({yameru_b, yasa_b});
        SetFocus(form.button(yameru_b));
    } else if (look != L"inactive") {
        std::fputs("unknown look\n", stderr);
        return 2;
    }
    pump(200);
    std::optional<OtherWindow> other;
    if (look == L"inactive") other.emplace();
    pump(200);

    if (!renderRow(form).savedAsBmp(base + L".bmp")) return 1;
    const POINT corner = form.screenPoint(0, 304);
    if (FILE* ready = _wfopen((base + L".ready").c_str(), L"w")) {
        std::fprintf(ready, "%ld %ld 301 51\n", corner.x, corner.y);
        std::fclose(ready);
    }
    for (int i = 0; i < 300 && !exists(base + L".done"); ++i) pump(50);
    if (look == L"pressed") mouseUp(form.centreOf(start_b));
    return 0;
}
