// The fixed rules of the window: the scaling rule, the answer to the start-up
// show request, the resources.
#include "application.h"
#include "layout.h"
#include "win32_handles.h"

#include <doctest.h>

#include <string_view>

using namespace panyura::window;
using panyura::play::Button;

namespace {

// One row of the table: two inputs, the pixels per inch and the measured text height, then the
// layout they must give. Rectangles hold edges, not widths, in client coordinates.
struct Expected {
    int dpi;
    int measured;
    int formFont;
    int buttonFont;
    SIZE client;
    RECT box;
    // Three buttons share the start rectangle, the full row; yasa and yameru each take about half
    // of it.
    RECT start, yasa, yameru;
};

}  // namespace

TEST_CASE("the scaling rule: font by pixels per inch, then everything by the measured text height")
{
    // Each figure is the first row's times measured / 12, rounded to nearest with halves away from
    // zero: at 18, 301 gives 451.5, so 452. Edges are scaled, not widths. At 16, yameru's left 152
    // becomes 203 and its right 301 becomes 401; adding a scaled width of 199 to 203 would end at
    // 402, one pixel outside the client.
    const Expected cases[] = {
        // "ＭＳ Ｐゴシック" at 96 pixels per inch: the window as designed.
        {96, 12, -12, -15, {301, 355}, {0, 0, 300, 300}, {0, 304, 301, 355}, {0, 304, 153, 355}, {152, 304, 301, 355}},
        // IPA P Gothic under Wine: "0" is 13 pixels high, so everything grows by 13/12.
        {96, 13, -12, -16, {326, 385}, {0, 0, 325, 325}, {0, 329, 326, 385}, {0, 329, 166, 385}, {165, 329, 326, 385}},
        // 120 pixels per inch: the font grows first, then its measured height scales the rest.
        {120, 15, -15, -19, {376, 444}, {0, 0, 375, 375}, {0, 380, 376, 444}, {0, 380, 191, 444}, {190, 380, 376, 444}},
        {120, 16, -15, -20, {401, 473}, {0, 0, 400, 400}, {0, 405, 401, 473}, {0, 405, 204, 473}, {203, 405, 401, 473}},
        {144, 18, -18, -23, {452, 533}, {0, 0, 450, 450}, {0, 456, 452, 533}, {0, 456, 230, 533}, {228, 456, 452, 533}},
        // A smaller font shrinks the window.
        {96, 11, -12, -14, {276, 325}, {0, 0, 275, 275}, {0, 279, 276, 325}, {0, 279, 140, 325}, {139, 279, 276, 325}},
    };
    for (const Expected& e : cases) {
        CAPTURE(e.dpi);
        // Pixels per inch alone don't identify a row, since 96 and 120 both occur more than once.
        CAPTURE(e.measured);
        // The form font depends on pixels per inch alone, as it must be chosen before its text can
        // be measured: 120 * 12 / 96 gives 15, negative because Windows then takes it as character
        // height.
        CHECK(formFontHeightFor(e.dpi) == e.formFont);
        const FormLayout layout = layoutFor(e.dpi, e.measured);
        CHECK(layout.formFontHeight == e.formFont);
        CHECK(layout.textHeight == e.measured);
        CHECK(layout.buttonFontHeight == e.buttonFont);
        CHECK(layout.clientSize.cx == e.client.cx);
        CHECK(layout.clientSize.cy == e.client.cy);
        CHECK(EqualRect(&layout.pictureBox, &e.box));
        CHECK(EqualRect(&layout.button(Button::start_b), &e.start));
        CHECK(EqualRect(&layout.button(Button::sikaru_b), &e.start));
        CHECK(EqualRect(&layout.button(Button::re_b), &e.start));
        CHECK(EqualRect(&layout.button(Button::yasa_b), &e.yasa));
        CHECK(EqualRect(&layout.button(Button::yameru_b), &e.yameru));
        // The two halves still overlap, and the row reaches the client's edges.
        CHECK(layout.button(Button::yasa_b).right > layout.button(Button::yameru_b).left);
        CHECK(layout.button(Button::start_b).right == layout.clientSize.cx);
        CHECK(layout.button(Button::start_b).bottom == layout.clientSize.cy);
    }
}

TEST_CASE("a window too large for its screen: everything at the lowered scale, the form's font too")
{
    // 192 pixels per inch with "0" 26 pixels high gives a client area 769
    // high; on a screen 768 high, with a frame 43 high, it has 725.
    const FormLayout layout = layoutFor(192, 26, {725, 355});
    CHECK(layout.textHeight == 26);
    CHECK(layout.formFontHeight == -23);  // -24 by the screen, times (725 / 355) / (26 / 12)
    CHECK(layout.buttonFontHeight == -31);
    CHECK(layout.clientSize.cx == 615);
    CHECK(layout.clientSize.cy == 725);
    const RECT box{0, 0, 613, 613}, start{0, 621, 615, 725}, yasa{0, 621, 312, 725}, yameru{310, 621, 615, 725};
    CHECK(EqualRect(&layout.pictureBox, &box));
    CHECK(EqualRect(&layout.button(Button::start_b), &start));
    CHECK(EqualRect(&layout.button(Button::yasa_b), &yasa));
    CHECK(EqualRect(&layout.button(Button::yameru_b), &yameru));
}

TEST_CASE("the scaling rule survives a failed measurement")
{
    // Scaling by a height of 0 would shrink every edge to 0; the designed size at 96 is expected
    // instead, as if 12 had been measured.
    const FormLayout layout = layoutFor(96, 0);
    CHECK(layout.clientSize.cx == 301);
    CHECK(layout.clientSize.cy == 355);
}

TEST_CASE("the start-up show request")
{
    // Only the inactive minimised and the maximised requests pass through. Everything else becomes
    // a normal show, even SW_HIDE, which would leave the program running with no visible window.
    const struct {
        int request;
        int command;
    } cases[] = {
        {SW_SHOWMINNOACTIVE, SW_SHOWMINNOACTIVE},  // a shortcut set to run minimised
        {SW_SHOWMINIMIZED, SW_SHOWNORMAL},        {SW_MINIMIZE, SW_SHOWNORMAL},    {SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED},
        {SW_SHOWNORMAL, SW_SHOWNORMAL},           {SW_SHOWDEFAULT, SW_SHOWNORMAL}, {SW_HIDE, SW_SHOWNORMAL},
        {SW_SHOWNOACTIVATE, SW_SHOWNORMAL},       {SW_SHOWNA, SW_SHOWNORMAL},      {SW_RESTORE, SW_SHOWNORMAL},
    };
    for (const auto& c : cases) {
        CAPTURE(c.request);
        CHECK(mainWindowShowCommand(c.request) == c.command);
    }
}

TEST_CASE("the resources: version information and a system-DPI-aware, long-path-aware manifest without common "
          "controls 6")
{
    HRSRC version = FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_VERSION);
    REQUIRE(version != nullptr);
    const auto* block = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, version)));
    const DWORD size = SizeofResource(nullptr, version);
    const std::wstring_view text(reinterpret_cast<const wchar_t*>(block), size / sizeof(wchar_t));
    CHECK(text.find(L"ぱにゅら") != std::wstring_view::npos);
    CHECK(text.find(L"panyura.exe") != std::wstring_view::npos);

    HRSRC manifest = FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_MANIFEST);
    REQUIRE(manifest != nullptr);
    const std::string_view xml(static_cast<const char*>(LockResource(LoadResource(nullptr, manifest))),
                               SizeofResource(nullptr, manifest));
    CHECK(xml.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>") !=
          std::string_view::npos);
    CHECK(xml.find("Microsoft.Windows.Common-Controls") == std::string_view::npos);
    // The system reads the setting only among the application's windowsSettings, in its own namespace.
    const std::size_t settings = xml.find("<windowsSettings>");
    const std::size_t settingsEnd = xml.find("</windowsSettings>");
    const std::size_t longPaths = xml.find(
        "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true</longPathAware>");
    REQUIRE(longPaths != std::string_view::npos);
    CHECK(settings < longPaths);
    CHECK(longPaths < settingsEnd);
}

TEST_CASE("the fine timer period comes from ntdll, without loading winmm.dll")
{
    {
        const panyura::win32::FineTimerPeriod fine;
        CHECK(fine.source() == panyura::win32::FineTimerPeriod::Source::ntdll);
    }
    CHECK_FALSE(GetModuleHandleW(L"winmm.dll"));
}
