// The main window created in this process: its frame, controls, pictures and
// scene operations, as the program shows them.
#include "fonts.h"
#include "form.h"
#include "picture_file.h"
#include "push_button_row.h"
#include "stamp_mask.h"
#include "start_picture.h"
#include "titles.h"
#include "window_testing.h"

#include <doctest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

using namespace panyura;
using namespace panyura::window;
using namespace panyura::window::base;
using namespace panyura::window::buttons;
using namespace window_testing;
using play::Button;

namespace {

// The height of "0" measured here, independently of the form: the face the
// program must have chosen, at the form's font height for this screen.
int measuredTextHeight()
{
    std::wstring face;
    for (std::wstring_view candidate : {std::wstring_view(designedFace), substituteFaces[0], substituteFaces[1],
                                        substituteFaces[2], substituteFaces[3], substituteFaces[4]})
        if (face.empty() && isFontInstalled(candidate)) face = candidate;
    REQUIRE(!face.empty());
    const win32::WindowDc screen(nullptr);
    const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
    const win32::Font font(
        CreateFontW(-MulDiv(12, dpi, 96), 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face.c_str()));
    const win32::ScopedSelect selected(screen.get(), font.get());
    SIZE size{};
    GetTextExtentPoint32W(screen.get(), L"0", 1, &size);
    return size.cy;
}

// A designed length scaled by measured / 12, rounded to nearest.
int scaled(int designed, int measured) { return (designed * measured * 2 + 12) / 24; }

struct ExpectedButton {
    Button button;
    RECT designed;
    const wchar_t* caption;
    bool visibleAtStart;
};
const ExpectedButton row[] = {
    {Button::start_b, {0, 304, 301, 355}, L"ムニョロを呼ぶよ", true},
    {Button::sikaru_b, {0, 304, 301, 355}, L"しかる", false},
    {Button::yameru_b, {152, 304, 301, 355}, L"何もしない", false},
    {Button::yasa_b, {0, 304, 153, 355}, L"やさしくする", false},
    {Button::re_b, {0, 304, 301, 355}, L"もう一度する", false},
};

std::wstring windowText(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

const COLORREF buttonFace = GetSysColor(COLOR_BTNFACE);

// Every pixel outside the box shows the window background.
void checkBackgroundAround(const Capture& capture, const RECT& box)
{
    int wrong = 0;
    for (int y = 0; y < capture.height; ++y)
        for (int x = 0; x < capture.width; ++x)
            if ((x >= box.right || y >= box.bottom) && capture.at(x, y) != buttonFace) ++wrong;
    CHECK(wrong == 0);
}

}  // namespace

TEST_CASE("the font: the designed face, else the first installed substitute")
{
    CHECK(isFontInstalled(L"IPAPGothic"));  // installed with the IPA fonts on this machine
    CHECK_FALSE(isFontInstalled(L"No Such Font Family"));
    CHECK_FALSE(isFontInstalled(L""));
    const std::wstring chosen = chooseFontFace();
    if (isFontInstalled(designedFace))
        CHECK(chosen == designedFace);
    else
        CHECK(chosen == L"IPAPGothic");
    ShownForm shown;
    CHECK(shown.form().fontFace() == chosen);
}

TEST_CASE("the form's font follows the screen's pixels per inch")
{
    const int dpi = screenDpi();
    // A run at another density says which it asked for, so it cannot quietly run at 96.
    if (const char* asked = std::getenv("PANYURA_TEST_DPI")) CHECK(dpi == std::atoi(asked));
    ShownForm shown;
    CAPTURE(dpi);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(shown.handle(), WM_GETFONT, 0, 0)), sizeof font, &font);
    // Lower only where the window had to be made smaller to fit its screen.
    const FormLayout& layout = shown.form().layout();
    if (layout.scale == play::Scale{layout.textHeight, 12}) {
        CHECK(font.lfHeight == MulDiv(-12, dpi, 96));
    } else {
        CHECK(font.lfHeight == layout.formFontHeight);
        CHECK(font.lfHeight > MulDiv(-12, dpi, 96));
    }
    CHECK(font.lfFaceName == shown.form().fontFace());
    CHECK(shown.form().layout().textHeight == measuredTextHeight());
}

namespace {

// The work area of the monitor the form opened on.
RECT workAreaOf(HWND window)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    REQUIRE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor));
    return monitor.rcWork;
}

// The whole frame lies in the work area: at the rule's size where that fits
// there, else smaller until it fits; at the designed place where it fits
// there, else moved the least.
void checkFitsWorkArea(ShownForm& shown, const RECT& work)
{
    const int m = measuredTextHeight();
    RECT outer, client;
    GetWindowRect(shown.handle(), &outer);
    GetClientRect(shown.handle(), &client);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    const SIZE frame{width - client.right, height - client.bottom};
    const SIZE rule{scaled(301, m), scaled(355, m)};
    CAPTURE(m);
    CAPTURE(width);
    CAPTURE(height);
    CAPTURE(work.left);
    CAPTURE(work.top);
    CAPTURE(work.right);
    CAPTURE(work.bottom);
    CHECK(outer.left >= work.left);
    CHECK(outer.top >= work.top);
    CHECK(outer.right <= work.right);
    CHECK(outer.bottom <= work.bottom);
    const bool ruleFits = rule.cx + frame.cx <= work.right - work.left && rule.cy + frame.cy <= work.bottom - work.top;
    if (ruleFits) {
        CHECK(client.right == rule.cx);
        CHECK(client.bottom == rule.cy);
    } else {
        // As large as fits: as wide or as tall as the work area.
        CHECK(client.right < rule.cx);
        CHECK(client.bottom < rule.cy);
        CHECK((width == work.right - work.left || height == work.bottom - work.top));
        // The buttons' font is lowered with the rest.
        LOGFONTW font{};
        GetObjectW(shown.form().buttonFont(), sizeof font, &font);
        CHECK(-font.lfHeight < scaled(15, m));
    }
    auto expected = [](int designed, int length, int nearEdge, int farEdge) {
        return designed + length <= farEdge ? std::max(designed, nearEdge) : std::max(farEdge - length, nearEdge);
    };
    CHECK(outer.left == expected(198, width, work.left, work.right));
    CHECK(outer.top == expected(107, height, work.top, work.bottom));
}

// Sets the primary monitor's work area while it lives.
class WorkArea {
public:
    explicit WorkArea(RECT area)
    {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &saved_, 0);
        REQUIRE(SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0));
    }
    ~WorkArea() { SystemParametersInfoW(SPI_SETWORKAREA, 0, &saved_, 0); }
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

private:
    RECT saved_{};
};

}  // namespace

TEST_CASE("the main window's whole frame fits on the screen: at the rule's size and the designed place where it can")
{
    // A run on a screen of another size says which it asked for, so it cannot quietly run on another.
    if (const char* asked = std::getenv("PANYURA_TEST_SCREEN"))
        CHECK(std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN)) ==
              asked);
    // Nor with the designed face where it runs without it.
    if (std::getenv("PANYURA_TEST_WITHOUT_DESIGNED_FACE")) CHECK_FALSE(isFontInstalled(designedFace));
    ShownForm shown;
    checkFitsWorkArea(shown, workAreaOf(shown.handle()));
}

// The work area as the system's setting has it (Wine's monitor information
// keeps the whole screen).
TEST_CASE("the main window fits a work area smaller than the screen")
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const struct {
        const char* name;
        RECT area;
    } cases[] = {
        {"a task bar at the top and one at the left", {250, 150, width, height}},
        {"too short for the window at the rule's size", {0, 0, width, 300}},
        {"too narrow for it", {0, 0, 250, height}},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        const WorkArea area(c.area);
        ShownForm shown;
        checkFitsWorkArea(shown, c.area);
    }
}

TEST_CASE("the main window: size, frame, caption and owner")
{
    const int m = measuredTextHeight();
    ShownForm shown;
    HWND form = shown.handle();
    CAPTURE(m);

    RECT outer, client;
    GetWindowRect(form, &outer);
    GetClientRect(form, &client);
    CHECK(client.right == scaled(301, m));
    CHECK(client.bottom == scaled(355, m));
    if (m == 12) CHECK(client.right == 301);

    const LONG style = GetWindowLongW(form, GWL_STYLE);
    const LONG exStyle = GetWindowLongW(form, GWL_EXSTYLE);
    CHECK((style & WS_CAPTION) == WS_CAPTION);
    CHECK((style & WS_SYSMENU) != 0);
    CHECK((style & WS_THICKFRAME) == 0);
    CHECK((style & WS_MINIMIZEBOX) == 0);
    CHECK((style & WS_MAXIMIZEBOX) == 0);
    CHECK((exStyle & WS_EX_DLGMODALFRAME) != 0);
    CHECK((exStyle & WS_EX_APPWINDOW) == 0);
    CHECK(GetMenu(form) == nullptr);
    CHECK(windowText(form) == L"ぱにゅら　ムニョロとあそぼ");
    CHECK(IsWindowVisible(form));

    // The sizing border is not there to grab.
    const POINT corner{outer.right - 1, outer.bottom - 1};
    const LRESULT hit = SendMessageW(form, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y));
    CHECK(hit != HTBOTTOMRIGHT);
    CHECK(hit != HTRIGHT);
    CHECK(hit != HTBOTTOM);

    // The hidden owner window carries the title and the icon and owns the task-bar button.
    HWND owner = GetWindow(form, GW_OWNER);
    CHECK(owner == shown.application().handle());
    CHECK(windowText(owner) == L"ぱにゅら");
    RECT ownerRect;
    GetWindowRect(owner, &ownerRect);
    CHECK(IsRectEmpty(&ownerRect));
    CHECK(IsWindowVisible(owner));
    CHECK(GetWindow(owner, GW_OWNER) == nullptr);
    const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(owner, GCLP_HICON));
    REQUIRE(icon != nullptr);
    CHECK(icon == LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(iconResourceId)));
    // Set after the first paint, on the window too, so that the window manager shows it.
    CHECK(reinterpret_cast<HICON>(SendMessageW(owner, WM_GETICON, ICON_BIG, 0)) == icon);
    // The resource holds one 32 x 32 image in 16 colours; the system scales it as it needs.
    HRSRC group = FindResourceW(nullptr, MAKEINTRESOURCEW(iconResourceId), RT_GROUP_ICON);
    REQUIRE(group != nullptr);
    const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, group)));
    REQUIRE(directory != nullptr);
    const int images = directory[4] | directory[5] << 8;
    CHECK(images == 1);
    CHECK(directory[6] == 32);  // width
    CHECK(directory[7] == 32);  // height
    CHECK(directory[8] == 16);  // colours
}

TEST_CASE("the controls as defined: places, captions, ids, font, stacking and visibility at start")
{
    const int m = measuredTextHeight();
    ShownForm shown;
    CAPTURE(m);
    for (const ExpectedButton& r : row) {
        CAPTURE(play::name(r.button));
        HWND b = shown.button(r.button);
        REQUIRE(b != nullptr);
        const RECT rect = shown.buttonRect(r.button);
        CHECK(rect.left == scaled(r.designed.left, m));
        CHECK(rect.top == scaled(r.designed.top, m));
        CHECK(rect.right == scaled(r.designed.right, m));
        CHECK(rect.bottom == scaled(r.designed.bottom, m));
        CHECK(GetDlgCtrlID(b) == firstButtonId + static_cast<int>(r.button));
        CHECK(windowText(b) == r.caption);
        CHECK(IsWindowVisible(b) == r.visibleAtStart);
        CHECK(GetParent(b) == shown.handle());

        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(b, WM_GETFONT, 0, 0)), sizeof font, &font);
        CHECK(font.lfFaceName == shown.form().fontFace());
        CHECK(font.lfHeight == MulDiv(-15, m, 12));
        CHECK(font.lfWeight == FW_BOLD);
        CHECK(font.lfCharSet == SHIFTJIS_CHARSET);
    }

    // Topmost first: each later control of the definition lies above the earlier ones.
    std::vector<HWND> stacking;
    for (HWND w = GetWindow(shown.handle(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) stacking.push_back(w);
    const std::vector<HWND> expected{shown.button(Button::re_b), shown.button(Button::yameru_b),
                                     shown.button(Button::yasa_b), shown.button(Button::sikaru_b),
                                     shown.button(Button::start_b)};
    CHECK(stacking == expected);

    // At start only the call button is there, and it has the focus.
    CHECK(GetFocus() == shown.button(Button::start_b));
}

TEST_CASE("the shared column of the two answers belongs to yameru_b")
{
    ShownForm shown;
    TForm1& form = shown.form();
    form.hide(Button::start_b);
    form.show(Button::yameru_b);
    form.show(Button::yasa_b);
    const RECT yasa = shown.buttonRect(Button::yasa_b);
    const RECT yameru = shown.buttonRect(Button::yameru_b);
    const int y = (yasa.top + yasa.bottom) / 2;
    auto hit = [&](int x) { return ChildWindowFromPointEx(shown.handle(), POINT{x, y}, CWP_SKIPINVISIBLE); };
    CHECK(hit(yameru.left) == shown.button(Button::yameru_b));
    CHECK(hit(yasa.right - 1) == shown.button(Button::yameru_b));
    CHECK(hit(yameru.left - 1) == shown.button(Button::yasa_b));
    CHECK(hit(yasa.left) == shown.button(Button::yasa_b));
    // And the same for the real pointer's hit test.
    POINT point{yameru.left, y};
    ClientToScreen(shown.handle(), &point);
    CHECK(WindowFromPoint(point) == shown.button(Button::yameru_b));
}

TEST_CASE("the start picture fills the box in blocks, with the window background around it")
{
    ShownForm shown;
    const RECT box = shown.form().layout().pictureBox;
    const int m = shown.form().layout().textHeight;
    CHECK(box.right == scaled(300, m));
    CHECK(box.bottom == scaled(300, m));
    const pictures::Picture& start = pictures::startPicture();
    const Capture capture = captureClient(shown.handle());

    int wrong = 0;
    if (box.right == 300 && box.bottom == 300) {
        // At the designed size each picture pixel is a block of exactly 6 x 6.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
                if (capture.at(x, y) != pixelOf(start, x / 6, y / 6)) ++wrong;
    } else {
        // Scaled: the centre of every block shows its pixel, and no pixel is a blend.
        std::set<COLORREF> colours;
        for (int y = 0; y < start.height; ++y)
            for (int x = 0; x < start.width; ++x) colours.insert(pixelOf(start, x, y));
        for (int y = 0; y < start.height; ++y)
            for (int x = 0; x < start.width; ++x) {
                const int cx = (2 * x + 1) * box.right / (2 * start.width);
                const int cy = (2 * y + 1) * box.bottom / (2 * start.height);
                if (capture.at(cx, cy) != pixelOf(start, x, y)) ++wrong;
            }
        for (int y = 0; y < box.bottom; ++y)
            for (int x = 0; x < box.right; ++x)
                if (!colours.count(capture.at(x, y))) ++wrong;
    }
    CHECK(wrong == 0);
    checkBackgroundAround(capture, box);
}

TEST_CASE("a loaded picture of another size fills the box exactly; a failed load leaves it")
{
    const std::wstring folder = programFolder() + L"cg";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\window_test_3x2.bmp";
    const std::vector<std::uint32_t> colours{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    writeBitmap(file, 3, 2, colours);
    auto colour = [&](int i) { return RGB(colours[i] >> 16, (colours[i] >> 8) & 0xFF, colours[i] & 0xFF); };

    ShownForm shown;
    TForm1& form = shown.form();
    const RECT box = form.layout().pictureBox;
    form.repaintNow();
    form.showPicture(L"window_test_3x2");
    // Only the box waits to be repainted, and repaint now paints it at once.
    RECT update{};
    CHECK(GetUpdateRect(shown.handle(), &update, FALSE));
    CHECK(EqualRect(&update, &box));
    form.repaintNow();
    CHECK_FALSE(GetUpdateRect(shown.handle(), nullptr, FALSE));

    const Capture capture = captureClient(shown.handle());
    const int w = box.right, h = box.bottom;
    // Corners of the box, and the middle of each stretched pixel.
    CHECK(capture.at(0, 0) == colour(0));
    CHECK(capture.at(w - 1, 0) == colour(2));
    CHECK(capture.at(0, h - 1) == colour(3));
    CHECK(capture.at(w - 1, h - 1) == colour(5));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) CHECK(capture.at((2 * x + 1) * w / 6, (2 * y + 1) * h / 4) == colour(y * 3 + x));
    checkBackgroundAround(capture, box);

    // A file that is not there: the error, and the picture stays.
    CHECK_THROWS_AS(form.showPicture(L"window_test_missing"), pictures::PictureError);
    CHECK_FALSE(GetUpdateRect(shown.handle(), nullptr, FALSE));
    const Capture after = captureClient(shown.handle());
    CHECK(after.pixels == capture.pixels);
    DeleteFileW(file.c_str());
}

TEST_CASE("show and hide: focus, repainting, and clicks of hidden buttons")
{
    ShownForm shown;
    TForm1& form = shown.form();
    HWND start = shown.button(Button::start_b);
    REQUIRE(GetFocus() == start);

    form.repaintNow();
    form.show(Button::sikaru_b);
    CHECK(IsWindowVisible(shown.button(Button::sikaru_b)));
    CHECK(GetFocus() == start);  // showing never takes the focus
    form.hide(Button::sikaru_b);
    form.hide(Button::start_b);
    CHECK_FALSE(IsWindowVisible(start));
    CHECK(GetFocus() == shown.handle());  // the focus went to the form itself
    // The place of the hidden button waits for a paint, which repaint now gives at once.
    RECT update{};
    CHECK(GetUpdateRect(shown.handle(), &update, FALSE));
    const RECT place = shown.buttonRect(Button::start_b);
    RECT covered{};
    UnionRect(&covered, &update, &place);
    CHECK(EqualRect(&covered, &update));
    form.repaintNow();
    CHECK_FALSE(GetUpdateRect(shown.handle(), nullptr, FALSE));

    // A click notification from a hidden button is ignored: yameru_b's handler
    // would have shown re_b.
    HWND yameru = shown.button(Button::yameru_b);
    const BoxSeen box = watchBox(
        [&] {
            SendMessageW(shown.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(yameru), BN_CLICKED),
                         reinterpret_cast<LPARAM>(yameru));
        },
        [](HWND b) { PostMessageW(b, WM_COMMAND, IDOK, 0); });
    CHECK_FALSE(box.found);
    CHECK_FALSE(IsWindowVisible(shown.button(Button::re_b)));
}

TEST_CASE("close ends the event loop with exit code 0")
{
    ShownForm shown;
    HWND form = shown.handle();
    shown.form().close();
    CHECK_FALSE(IsWindow(form));
    CHECK(shown.form().handle() == nullptr);
    shown.pump();
    CHECK(shown.pump.quit);
    CHECK(shown.pump.exitCode == 0);
}

TEST_CASE("the close box and Alt+F4 close the main window")
{
    for (bool altF4 : {false, true}) {
        CAPTURE(altF4);
        ShownForm shown;
        HWND form = shown.handle();
        if (altF4)
            SendMessageW(form, WM_SYSKEYDOWN, VK_F4, 0x20000000);
        else
            SendMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
        shown.pump();
        CHECK_FALSE(IsWindow(form));
        CHECK(shown.pump.quit);
    }
}

TEST_CASE("start-up requests: minimised without activation, maximised, normal")
{
    SUBCASE("minimised: only the task-bar button, until it is restored")
    {
        ShownForm shown(SW_SHOWMINNOACTIVE);
        HWND owner = shown.application().handle();
        CHECK(IsIconic(owner));
        CHECK_FALSE(IsWindowVisible(shown.handle()));
        // No first paint to wait for: the task-bar button has the icon at once.
        const auto icon = reinterpret_cast<HICON>(SendMessageW(owner, WM_GETICON, ICON_BIG, 0));
        CHECK(icon == LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(iconResourceId)));
        CHECK(reinterpret_cast<HICON>(GetClassLongPtrW(owner, GCLP_HICON)) == icon);
        SendMessageW(owner, WM_SYSCOMMAND, SC_RESTORE, 0);
        shown.pump();
        CHECK_FALSE(IsIconic(owner));
        CHECK(IsWindowVisible(shown.handle()));
        CHECK(GetActiveWindow() == shown.handle());
    }
    SUBCASE("maximised: the controls stay at the top left, the background around them")
    {
        ShownForm shown(SW_SHOWMAXIMIZED);
        CHECK(IsZoomed(shown.handle()));
        const FormLayout& layout = shown.form().layout();
        RECT client;
        GetClientRect(shown.handle(), &client);
        CHECK(client.right > layout.clientSize.cx);
        CHECK(client.bottom > layout.clientSize.cy);
        const RECT start = shown.buttonRect(Button::start_b);
        CHECK(EqualRect(&start, &layout.button(Button::start_b)));
        checkBackgroundAround(captureClient(shown.handle()), layout.pictureBox);
    }
    SUBCASE("other requests to minimise show the window normally")
    {
        ShownForm shown(SW_SHOWMINIMIZED);
        CHECK(IsWindowVisible(shown.handle()));
        CHECK_FALSE(IsIconic(shown.handle()));
        CHECK_FALSE(IsZoomed(shown.handle()));
        CHECK_FALSE(IsIconic(shown.application().handle()));
    }
}

TEST_CASE("minimising through the task-bar button acts on the whole program")
{
    ShownForm shown;
    HWND owner = shown.application().handle();
    SendMessageW(owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    shown.pump();
    CHECK(IsIconic(owner));
    CHECK_FALSE(IsWindowVisible(shown.handle()));
    SendMessageW(owner, WM_SYSCOMMAND, SC_RESTORE, 0);
    shown.pump();
    CHECK(IsWindowVisible(shown.handle()));
    CHECK(GetActiveWindow() == shown.handle());
    // The button that had the focus has it again.
    CHECK(GetFocus() == shown.button(Button::start_b));
    // Close from the task-bar button closes the main window.
    SendMessageW(owner, WM_SYSCOMMAND, SC_CLOSE, 0);
    shown.pump();
    CHECK(shown.form().handle() == nullptr);
    CHECK(shown.pump.quit);
}

namespace {

// The colour at the middle of the picture box each time the form has
// finished a paint, read from the window's own pixels.
std::vector<COLORREF> paintedColours;
HWND watchedForm = nullptr;

LRESULT CALLBACK afterPaint(int code, WPARAM wParam, LPARAM lParam) noexcept
{
    const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && message->hwnd == watchedForm && message->message == WM_PAINT) {
        const win32::WindowDc dc(watchedForm);
        paintedColours.push_back(GetPixel(dc.get(), 100, 100));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST_CASE("the arrival paints its fourteen frames in order, each straight over the last")
{
    PictureFiles files;
    std::vector<COLORREF> frames;
    for (int n = 1; n <= 14; ++n) {
        const std::uint32_t rgb = 0x101010u * static_cast<std::uint32_t>(n) + 0x000008u;
        files.add(std::to_wstring(n), 4, 4, rgb);
        frames.push_back(RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
    ShownForm shown;
    shown.form().repaintNow();
    watchedForm = shown.handle();
    paintedColours.clear();
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROCRET, afterPaint, nullptr, GetCurrentThreadId());
    HWND start = shown.button(Button::start_b);
    SendMessageW(shown.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(start), BN_CLICKED),
                 reinterpret_cast<LPARAM>(start));
    UnhookWindowsHookEx(hook);
    watchedForm = nullptr;

    // One paint for the hidden button, then one per frame, all inside the
    // handler; the box never shows the background in between.
    std::vector<COLORREF> shownFrames;
    for (COLORREF c : paintedColours)
        if (shownFrames.empty() || shownFrames.back() != c) shownFrames.push_back(c);
    REQUIRE(shownFrames.size() >= 14);
    const std::vector<COLORREF> last14(shownFrames.end() - 14, shownFrames.end());
    CHECK(last14 == frames);
    CHECK(std::count(paintedColours.begin(), paintedColours.end(), buttonFace) == 0);
    CHECK(IsWindowVisible(shown.button(Button::sikaru_b)));
    CHECK(captureClient(shown.handle()).at(100, 100) == frames.back());
}

// System colours set for the whole session while it lives, and put back after.
class SchemeColours {
public:
    SchemeColours(COLORREF window, COLORREF windowText)
        : saved_{GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)}
    {
        const COLORREF wanted[2] = {window, windowText};
        SetSysColors(2, elements_, wanted);
    }
    SchemeColours(const SchemeColours&) = delete;
    SchemeColours& operator=(const SchemeColours&) = delete;
    ~SchemeColours() { SetSysColors(2, elements_, saved_); }

private:
    const INT elements_[2] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
    COLORREF saved_[2];
};

TEST_CASE("a click before the hidden buttons are made makes them, each once")
{
    // The hidden buttons are made after the first paint; a click that comes
    // before it (no message handled yet) shows the button its handler shows.
    PictureFiles files;
    for (int n = 1; n <= 14; ++n) files.add(std::to_wstring(n), 4, 4, 0x808080u);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    Pump pump;
    {
        Application application(instance);
        play::MersenneRandom random;
        TForm1 form(instance, application.handle(), random);
        application.setMainWindow(form.handle());
        application.showMainWindow(SW_SHOWNORMAL);
        form.skipPauses(true);
        form.dispatchClick(Button::start_b);
        auto made = [&](Button b) {
            int count = 0;
            for (HWND c = GetWindow(form.handle(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (GetDlgCtrlID(c) == firstButtonId + static_cast<int>(b)) ++count;
            return count;
        };
        HWND sikaru = GetDlgItem(form.handle(), firstButtonId + static_cast<int>(Button::sikaru_b));
        REQUIRE(sikaru != nullptr);
        CHECK(IsWindowVisible(sikaru));
        CHECK_FALSE(IsWindowVisible(GetDlgItem(form.handle(), firstButtonId + static_cast<int>(Button::start_b))));
        pump();  // the first paint, and the making of the hidden buttons it starts
        for (Button b : play::allButtons) {
            CAPTURE(play::name(b));
            CHECK(made(b) == 1);
        }
        CHECK(IsWindowVisible(sikaru));
    }
    pump();  // the closed form's quit must not end the next test's boxes
}

TEST_CASE("the stamp goes into the picture's top-left corner in the window-text colour on the window colour")
{
    struct Scheme {
        const char* name;
        COLORREF window;
        COLORREF windowText;
    };
    const Scheme schemes[] = {
        {"the standard scheme: black on white", RGB(255, 255, 255), RGB(0, 0, 0)},
        {"high contrast: white on black", RGB(0, 0, 0), RGB(255, 255, 255)},
    };
    PictureFiles files;
    files.add(L"window_test_plain", 100, 100, 0x3C7DB0);
    for (const Scheme& scheme : schemes) {
        INFO(std::string(scheme.name));
        const SchemeColours colours(scheme.window, scheme.windowText);
        REQUIRE(GetSysColor(COLOR_WINDOW) == scheme.window);
        ShownForm shown;
        TForm1& form = shown.form();
        form.showPicture(L"window_test_plain");
        form.stamp(L"コラ！", 8);
        const Capture capture = captureClient(shown.handle());
        const RECT box = form.layout().pictureBox;
        const COLORREF plain = RGB(0x3C, 0x7D, 0xB0);
        CHECK(capture.at(0, 0) == scheme.window);
        int textPixels = 0, boxPixels = 0;
        for (int y = 0; y < box.bottom / 4; ++y)
            for (int x = 0; x < box.right / 2; ++x) {
                if (capture.at(x, y) == scheme.windowText) ++textPixels;
                if (capture.at(x, y) == scheme.window) ++boxPixels;
            }
        CHECK(textPixels > 20);
        CHECK(boxPixels > textPixels);
        // Below and right of the stamp the picture is untouched.
        CHECK(capture.at(box.right - 1, box.bottom - 1) == plain);
        CHECK(capture.at(box.right / 2, box.bottom / 2) == plain);
    }
}

// The browser draws the stamp from a mask of these very pixels. On a mismatch
// the test writes the mask it saw as stamp_mask.inc in its working folder, to
// replace src/pictures/stamp_mask.inc once the new pixels are looked at.
TEST_CASE("the stamp's ink is the committed mask")
{
    const int dpi = screenDpi();
    const int pixels = MulDiv(play::scoldStampPoints, dpi, 72);
    const pictures::StampMask* mask = pictures::stampMask(play::scoldStamp, pixels);
    if (!mask) {
        MESSAGE("no mask of the stamp at " << dpi << " pixels per inch");
        return;
    }
    // A picture of the box's own size, so that the capture shows its pixels one to one.
    PictureFiles files;
    files.add(L"window_test_plain", 300, 300, 0x3C7DB0);
    ShownForm shown;
    TForm1& form = shown.form();
    REQUIRE(form.layout().pictureBox.left == 0);
    REQUIRE(form.layout().pictureBox.top == 0);
    REQUIRE(form.layout().pictureBox.right == 300);
    REQUIRE(form.layout().pictureBox.bottom == 300);
    form.showPicture(L"window_test_plain");
    form.stamp(play::scoldStamp, play::scoldStampPoints);
    const Capture capture = captureClient(shown.handle());
    const COLORREF plain = RGB(0x3C, 0x7D, 0xB0), ink = GetSysColor(COLOR_WINDOWTEXT);

    // The box is every pixel the stamp changed: a rectangle at the top left.
    int width = 0, height = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (capture.at(x, y) != plain) {
                width = std::max(width, x + 1);
                height = std::max(height, y + 1);
            }
    std::vector<std::string> rows;
    bool onlyInkAndWhite = true;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const COLORREF c = capture.at(x, y);
            onlyInkAndWhite = onlyInkAndWhite && (c == ink || c == RGB(255, 255, 255));
            row += c == ink ? '#' : '.';
        }
        rows.push_back(row);
    }
    CHECK(onlyInkAndWhite);
    const std::vector<std::string> expected(mask->rows.begin(), mask->rows.end());
    CHECK(width == mask->width);
    CHECK(height == mask->height);
    if (rows == expected) return;

    std::string inc =
        "// Written by the window tests under Wine (test_window, \"the stamp's ink is the committed mask\"); "
        "do not edit.\nnamespace stamp_mask_data {\ninline constexpr std::wstring_view text = L\"コラ！\";\n"
        "inline constexpr int pixels = " +
        std::to_string(pixels) + ";\ninline constexpr std::string_view rows[] = {\n";
    for (const std::string& row : rows) inc += "    \"" + row + "\",\n";
    inc += "};\n}  // namespace stamp_mask_data\n";
    const win32::KernelHandle out(CreateFileW(L"stamp_mask.inc", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    if (out) WriteFile(out.get(), inc.data(), static_cast<DWORD>(inc.size()), &written, nullptr);
    FAIL("the stamp differs from src/pictures/stamp_mask.inc; the pixels seen are in stamp_mask.inc here");
}
