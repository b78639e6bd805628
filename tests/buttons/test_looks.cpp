// The three looks of a button, rendered to bitmaps and checked at the pixels
// that matter: outline, frame, focus rectangle, pressed shadow, caption place.
#include <doctest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image.h"
#include "printing.h"
#include "row_fixture.h"

using namespace buttons_test;

namespace {

COLORREF face() { return GetSysColor(COLOR_BTNFACE); }

// Also true for an empty list, so callers must pass pixels that exist.
bool allAre(const std::vector<COLORREF>& pixels, COLORREF colour)
{
    return std::all_of(pixels.begin(), pixels.end(), [&](COLORREF c) { return c == colour; });
}

// The caption's pixels: everything inside the focus rectangle.
RECT captionArea(const Image& image) { return {6, 6, image.width - 6, image.height - 6}; }

// Pixels of `small` equal those of `large` moved by (dx, dy), over rings
// `fromInset` .. `toInset` of `small`.
bool ringsMatch(const Image& large, const Image& small, int dx, int dy, int fromInset, int toInset)
{
    // Walks each ring as two rows and two columns; the corners are compared twice. For a 299 x 49
    // image at inset 0, right is 298 and bottom 48. Moved by (1, 1), that ring falls on ring 1 of
    // a 301 x 51 image.
    for (int inset = fromInset; inset <= toInset; ++inset) {
        const int right = small.width - 1 - inset, bottom = small.height - 1 - inset;
        for (int x = inset; x <= right; ++x)
            for (int y : {inset, bottom})
                if (small.at(x, y) != large.at(x + dx, y + dy)) return false;
        for (int y = inset; y <= bottom; ++y)
            for (int x : {inset, right})
                if (small.at(x, y) != large.at(x + dx, y + dy)) return false;
    }
    return true;
}

// The caption moved by (dx, dy): every pixel inside `area` of `from` is found
// at the moved place in `to`.
bool captionMoved(const Image& from, const Image& to, RECT area, int dx, int dy)
{
    // There is no bounds check here: the caller has to choose an area that stays inside `to` after
    // the move.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (from.at(x, y) != to.at(x + dx, y + dy)) return false;
    return true;
}

// A form with the button under test, 301 x 51 like start_b, and a button of
// the same caption one pixel smaller on each side, to compare frames with.
struct LookFixture {
    RowFixture form{std::vector<ButtonSpec>{
        {start_b, {0, 304, 301, 355}, L"ムニョロを呼ぶよ", true},
        {sikaru_b, {1, 0, 300, 49}, L"ムニョロを呼ぶよ", true},
    }};
    // Declared after form, because members are initialised in order of declaration and both
    // handles are read from it.
    HWND button = form.button(start_b);
    HWND smaller = form.button(sikaru_b);

    // Gives the focus to the form itself, so that neither button shows a focused look and the
    // window stays active.
    void unfocus()
    {
        SetFocus(form.hwnd());
        pump(30);
    }
    void focus()
    {
        SetFocus(button);
        pump(30);
    }
};

}  // namespace

TEST_SUITE("looks")
{
    TEST_CASE("normal: a raised frame around a face in the button-face colour, no outline")
    {
        LookFixture f;
        f.unfocus();
        const Image image = printButton(f.button);
        REQUIRE(image.width == 301);
        REQUIRE(image.height == 51);

        // The raised look is light from the top left: the top and left edges are brighter than the
        // face, the bottom and right edges darker. Comparing brightness avoids fixing exact
        // colours.
        for (COLORREF c : side(image, 0, 't')) CHECK(brighter(c, face()));
        for (COLORREF c : side(image, 0, 'l')) CHECK(brighter(c, face()));
        for (COLORREF c : side(image, 0, 'b')) CHECK(brighter(face(), c));
        for (COLORREF c : side(image, 0, 'r')) CHECK(brighter(face(), c));
        CHECK(image.at(0, 0) != GetSysColor(COLOR_WINDOWFRAME));
        // The frame takes up rings 0 and 1. Plain face from 2 to 5 also proves that no dotted
        // rectangle is drawn at ring 4.
        for (int inset = 2; inset <= 5; ++inset) CHECK_MESSAGE(allAre(ring(image, inset), face()), "ring " << inset);
        const RECT ink = inkBox(image, captionArea(image), face());
        // Guards against a button that passes the frame checks but has no caption at all.
        CHECK(ink.right > ink.left);
    }

    TEST_CASE("focused: outline, the same frame one pixel smaller inside it, dotted rectangle four pixels in")
    {
        LookFixture f;
        f.unfocus();
        // Taken while the focus is on the form, as the pattern of a normal frame at the size that
        // must fit inside the outline.
        const Image normalSmaller = printButton(f.smaller);
        f.focus();
        const Image image = printButton(f.button);

        CHECK(allAre(ring(image, 0), GetSysColor(COLOR_WINDOWFRAME)));
        // Rings 0 and 1 of the smaller button land on rings 1 and 2 here. From the edge inwards
        // the order is outline, two frame rings, face, dots, face.
        CHECK(ringsMatch(image, normalSmaller, 1, 1, 0, 1));
        CHECK(allAre(ring(image, 3), face()));
        CHECK(dottedRing(image, 4));
        CHECK(allAre(ring(image, 5), face()));
    }

    TEST_CASE("focused while the window is inactive: the outline stays, the dotted rectangle goes")
    {
        LookFixture f;
        f.unfocus();
        const Image normalSmaller = printButton(f.smaller);
        f.focus();
        {
            OtherWindow other;
            REQUIRE(GetActiveWindow() == other.hwnd());
            // The button has lost the real focus, yet the row still names it. The outline follows
            // this memory, the dotted rectangle the real focus.
            CHECK(f.form.row().lastFocusedButton() == f.button);
            const Image image = printButton(f.button);
            CHECK(allAre(ring(image, 0), GetSysColor(COLOR_WINDOWFRAME)));
            CHECK(ringsMatch(image, normalSmaller, 1, 1, 0, 1));
            CHECK(allAre(ring(image, 4), face()));
            // The other button keeps its normal look.
            CHECK(ringsMatch(printButton(f.smaller), normalSmaller, 0, 0, 0, 5));
        }
        REQUIRE(activate(f.form.hwnd()));
        CHECK(GetFocus() == f.button);
        CHECK(dottedRing(printButton(f.button), 4));
    }

    TEST_CASE(
        "pressed by the mouse or by Space: flat face, shadow line inside the outline, caption one pixel right and down")
    {
        LookFixture f;
        f.focus();
        // The unpressed picture is the reference for the caption, both while pressed and after the
        // release, so it is taken before any input.
        const Image focused = printButton(f.button);
        std::string how;
        SUBCASE("left mouse button held") { how = "mouse"; }
        SUBCASE("Space held") { how = "space"; }
        if (how == "mouse") {
            // The focus is taken away first so that the press itself has to bring it back. Space
            // needs the focus to stay where it is.
            f.unfocus();
            mouseDown(f.form.centreOf(start_b));
        } else {
            keyDown(VK_SPACE);
        }
        pump(60);
        CHECK(GetFocus() == f.button);
        const Image image = printButton(f.button);
        CHECK(allAre(ring(image, 0), GetSysColor(COLOR_WINDOWFRAME)));
        // The shadow line replaces the raised frame: only ring 1 differs from the face, and ring
        // 2, part of the frame in the focused look, is flat.
        CHECK(allAre(ring(image, 1), GetSysColor(COLOR_BTNSHADOW)));
        CHECK(allAre(ring(image, 2), face()));
        CHECK(allAre(ring(image, 3), face()));
        CHECK(dottedRing(image, 4));
        CHECK(allAre(ring(image, 5), face()));
        const RECT area = captionArea(focused);
        // One column and row less, so that the moved caption stays in its area: for a width of
        // 301, x from 6 to 293 is compared with 7 to 294.
        const RECT inner{area.left, area.top, area.right - 1, area.bottom - 1};
        CHECK(captionMoved(focused, image, inner, 1, 1));
        // Holding is not yet a click; it is logged only after the release below.
        CHECK(f.form.clicks.empty());

        // Releases whatever was held in this run, which both causes the click and leaves no key or
        // mouse button down.
        if (how == "mouse")
            mouseUp(f.form.centreOf(start_b));
        else
            keyUp(VK_SPACE);
        pump(60);
        CHECK(f.form.clicks == std::vector<int>{start_b});
        // A move of (0, 0) means the caption is back exactly where it was before the press.
        CHECK(captionMoved(focused, printButton(f.button), captionArea(focused), 0, 0));
    }

    TEST_CASE("the focus shows at once, also when the system would hide focus rectangles until a key is used")
    {
        LookFixture f;
        f.unfocus();
        // Puts the window into the state in which the system asks for hidden focus rectangles. The
        // focus is then given by mouse, since using a key could end that state.
        SendMessageW(f.form.hwnd(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
        SendMessageW(f.form.hwnd(), WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
        pump(20);
        const POINT at = f.form.centreOf(start_b);
        click(at);
        pump(60);
        REQUIRE(GetFocus() == f.button);
        CHECK(dottedRing(printButton(f.button), 4));
        // Passes the no-focus-rectangle flag outright, so the result does not depend on whether
        // the messages above had their effect.
        CHECK(dottedRing(drawDirectly(f.button, ODS_FOCUS | ODS_NOFOCUSRECT, face()), 4));
    }

    TEST_CASE("nothing is drawn in the DC's background colour: no text background, no focus rectangle in it")
    {
        LookFixture f;
        f.focus();
        // A colour that the button does not use itself, so one red pixel is enough to show that
        // something was painted with the background colour.
        const COLORREF red = RGB(255, 0, 0);
        for (UINT state : {0u, unsigned{ODS_FOCUS}, unsigned{ODS_FOCUS | ODS_SELECTED}}) {
            CAPTURE(state);
            const Image image = drawDirectly(f.button, state, red);
            CHECK(std::count(image.pixels.begin(), image.pixels.end(), red) == 0);
        }
    }

    TEST_CASE("the caption: one line, centred in the face, an odd pixel to the left and top, in the window-text colour")
    {
        RowFixture form{std::vector<ButtonSpec>{}};
        struct Case {
            std::wstring caption;
            int width;
            int height;
        };
        // Widths and heights come both odd and even, so that the space left over around a caption
        // is tried with and without a spare pixel.
        const std::vector<Case> cases = {
            {L"ムニョロを呼ぶよ", 301, 51}, {L"ムニョロを呼ぶよ", 300, 50}, {L"しかる", 301, 51},
            {L"しかる", 300, 50},           {L"何もしない", 149, 51},       {L"何もしない", 150, 52},
            {L"やさしくする", 153, 51},     {L"やさしくする", 152, 50},     {L"もう一度する", 326, 55},
            {L"もう一度する", 325, 56},
        };
        const panyura::win32::WindowDc screen(nullptr);
        // Declared after the DC and therefore destroyed before it, while the DC still exists.
        const panyura::win32::ScopedSelect selected(screen.get(), form.font());
        for (const auto& c : cases) {
            CAPTURE(c.width);
            CAPTURE(c.height);
            SIZE extent{};
            GetTextExtentPoint32W(screen.get(), c.caption.c_str(), static_cast<int>(c.caption.size()), &extent);
            // Where the font puts its ink relative to the drawing point.
            const POINT probe{20, 20};
            // The picture is 40 pixels larger than the text and the text starts at 20, which
            // leaves a margin all round for ink that reaches outside the measured extent.
            const Image reference = drawText(form.font(), c.caption, {extent.cx + 40, extent.cy + 40}, probe, face());
            const RECT referenceInk = inkBox(reference, {0, 0, reference.width, reference.height}, face());
            REQUIRE(referenceInk.right > referenceInk.left);

            // A hidden button of the row, given the size and caption of the case.
            form.reshape(re_b, {0, 0, c.width, c.height}, c.caption);
            HWND button = form.button(re_b);
            REQUIRE(button);
            REQUIRE(!IsWindowVisible(button));
            for (bool pressed : {false, true}) {
                CAPTURE(pressed);
                const Image image = drawDirectly(button, pressed ? ODS_SELECTED : 0, face());
                // Leaves out the outer three pixels, where frame, outline and shadow would count
                // as ink.
                const RECT ink = inkBox(image, {3, 3, c.width - 3, c.height - 3}, face());
                const int shift = pressed ? 1 : 0;
                // Works back from the ink to the point where the text was drawn. If the reference
                // ink starts at 21 for a probe of 20, the font adds 1; ink found at 60 in an
                // unpressed button then means an origin of 59.
                const int originX = ink.left - (referenceInk.left - probe.x) - shift;
                const int originY = ink.top - (referenceInk.top - probe.y) - shift;
                const int left = originX, right = c.width - originX - extent.cx;
                const int top = originY, bottom = c.height - originY - extent.cy;
                // A width of 301 and a text of 120 leave 181 pixels: 91 on the left and 90 on the
                // right, a difference of 1. With a width of 300 both sides get 90.
                CHECK(left - right == (c.width - extent.cx) % 2);
                CHECK(top - bottom == (c.height - extent.cy) % 2);
                // The same ink as the plain text: one line, not wrapped or cut.
                CHECK(ink.right - ink.left == referenceInk.right - referenceInk.left);
                CHECK(ink.bottom - ink.top == referenceInk.bottom - referenceInk.top);
                CHECK(std::count(image.pixels.begin(), image.pixels.end(), GetSysColor(COLOR_WINDOWTEXT)) > 0);
            }
        }
    }

    TEST_CASE("on screen, the shared pixel column x = 152 shows yameru_b, the upper of the two")
    {
        RowFixture form;
        form.showOnly({yameru_b, yasa_b});
        SetFocus(form.hwnd());
        // Paint the lower one last: it must still not cover the shared column.
        RedrawWindow(form.button(yasa_b), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        pump(80);
        const Image screen = captureFromScreen(form.hwnd());
        const Image yameru = printButton(form.button(yameru_b));
        const Image yasa = printButton(form.button(yasa_b));
        // The printed buttons start at y = 304 in the window, so these are their rows 1 to 49.
        for (int y = 305; y < 354; ++y) {
            CAPTURE(y);
            CHECK(screen.at(152, y) == yameru.at(0, y - 304));
            // The column just left of the shared one belongs to yasa_b alone and must show it, so
            // yameru_b covers no more than the one column.
            CHECK(screen.at(151, y) == yasa.at(151, y - 304));
        }
        // Without a difference between the two buttons in the shared column, the loop could not
        // tell which of them is on top.
        CHECK(yameru.at(0, 25) != yasa.at(152, 25));
    }
}
