// The two kinds of box: the error box that reports a failed handler, and the
// silent message box of the play cycle.
#include "error_box.h"
#include "form.h"
#include "message_dialog.h"
#include "picture.h"
#include "window_testing.h"

#include <doctest.h>

#include <stdexcept>

using namespace panyura;
using namespace panyura::window;
using namespace panyura::window::base;
using namespace window_testing;
using play::Button;

namespace {

// Sends the main window the WM_COMMAND that a click on the button would send, without touching the
// button itself, so its visibility plays no part. SendMessageW returns when the handler has ended;
// if the handler opens a box, that is after the box has gone, which is why callers run this inside
// watchBox.
void clickFromWindow(ShownForm& shown, Button b)
{
    HWND button = shown.button(b);
    SendMessageW(shown.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

}  // namespace

TEST_CASE("a picture that cannot be loaded ends the handler in the error box; the window goes on")
{
    // This test program's folder has no cg\1.bmp, so the first frame of the arrival fails.
    ShownForm shown;
    const Capture before = captureClient(shown.handle());
    // The click blocks while the box is up, so the box has to be closed from inside: watchBox runs
    // the first function and hands the box's window to the second, here pressOk. What it saw of
    // the box is kept in the BoxSeen for the checks below.
    const BoxSeen box = watchBox([&] { clickFromWindow(shown, Button::start_b); }, pressOk);

    REQUIRE(box.found);
    CHECK(box.dismissed);
    CHECK(box.caption == L"ぱにゅら");
    CHECK(box.owner == shown.handle());
    // Noted while the box was up. The same window must be enabled again once the box has gone,
    // which is checked further down.
    CHECK_FALSE(box.ownerEnabled);
    // The path as built keeps both separators before "cg", and the full stop is added.
    CHECK(box.text() == L"ﾌｧｲﾙ " + programFolder() + L"\\cg\\1.bmp は開けません.");
    // The system's error icon, and one button.
    bool errorIcon = false;
    std::vector<std::wstring> buttons;
    // LoadIconW gives a shared handle for a system icon, so comparing handles is enough to tell
    // that it is the error icon. Hidden buttons are left out of the list, as the user sees one
    // button.
    for (const Child& child : box.children) {
        if (child.className == L"Static" && child.icon) errorIcon = child.icon == LoadIconW(nullptr, IDI_ERROR);
        if (child.className == L"Button" && (child.style & WS_VISIBLE)) buttons.push_back(child.text);
    }
    CHECK(errorIcon);
    CHECK(buttons == std::vector<std::wstring>{L"OK"});

    // The window stays open, with no button (the call button was hidden
    // before the failing frame) and the start picture still on show.
    REQUIRE(IsWindow(shown.handle()));
    CHECK(IsWindowEnabled(shown.handle()));
    for (Button b : play::allButtons) CHECK_FALSE(IsWindowVisible(shown.button(b)));
    // Lets waiting paint messages through before the second capture, and would also pick up a
    // WM_QUIT that the failed handler had posted.
    shown.pump();
    CHECK_FALSE(shown.pump.quit);
    const Capture after = captureClient(shown.handle());
    // The comparison stops at the picture's area, because the call button was on show in the first
    // capture and is hidden in the second. Differences are counted so that a failure gives one
    // number and not a line for each pixel.
    const RECT boxRect = shown.form().layout().pictureBox;
    int changed = 0;
    for (int y = 0; y < boxRect.bottom; ++y)
        for (int x = 0; x < boxRect.right; ++x)
            if (after.at(x, y) != before.at(x, y)) ++changed;
    CHECK(changed == 0);
}

TEST_CASE("a failed load in the scold handler keeps the picture on show, without its stamp")
{
    // A picture of our own on show; this folder's cg holds none of the reactions.
    const std::wstring folder = programFolder() + L"cg";
    // The folder may be there from an earlier run, in which case the call fails and the old folder
    // serves; the result is therefore not looked at.
    CreateDirectoryW(folder.c_str(), nullptr);
    writeBitmap(folder + L"\\window_test_scene.bmp", 3, 2,
                {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF});
    ShownForm shown;
    TForm1& form = shown.form();
    form.showPicture(L"window_test_scene");
    // Brings the window to the state in which the scold button can be clicked. The repaint has to
    // come before the capture, or the capture could still hold the start picture.
    form.hide(Button::start_b);
    form.show(Button::sikaru_b);
    form.repaintNow();
    const Capture before = captureClient(shown.handle());

    const BoxSeen box = watchBox([&] { clickFromWindow(shown, Button::sikaru_b); }, pressOk);
    REQUIRE(box.found);
    CHECK(box.errorIcon());
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    // The file name after it is left open.
    CHECK(box.text().rfind(L"ﾌｧｲﾙ " + programFolder() + L"\\cg\\", 0) == 0);  // a reaction's picture
    shown.pump();
    // The handler ended at the load: the picture as it was, and still only the scold button.
    const Capture after = captureClient(shown.handle());
    // Here the whole client area can be compared: the scold button is on show before and after, so
    // nothing in the window should differ.
    CHECK(after.pixels == before.pixels);
    for (Button b : play::allButtons) CHECK(IsWindowVisible(shown.button(b)) == (b == Button::sikaru_b));
}

TEST_CASE("the error box shows any error's text with the full stop rule")
{
    ShownForm shown;
    // The rule under test adds a full stop unless the text is empty or has one at its end: "disk
    // on fire" is shown as "disk on fire.", the text ending in "8." stays as it is, and an empty
    // text stays empty.
    const struct {
        const char* what;
        std::function<void()> fail;
        const wchar_t* shown;
    } cases[] = {
        {"picture error", [] { throw pictures::PictureError(L"ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"); },
         L"ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です."},
        {"picture error ending in a full stop", [] { throw pictures::PictureError(L"Win32 ｴﾗｰ。ｺｰﾄﾞ: 8."); },
         L"Win32 ｴﾗｰ。ｺｰﾄﾞ: 8."},
        {"other error", [] { throw std::runtime_error("disk on fire"); }, L"disk on fire."},
        {"empty text", [] { throw pictures::PictureError(L""); }, L""},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        const BoxSeen box = watchBox(
            [&] {
                // showCurrentError is handed no error, just the owner window, so it has to be
                // called while an exception is being handled. That is why the case throws and the
                // call stands in the catch block.
                try {
                    c.fail();
                } catch (...) {
                    showCurrentError(shown.handle());
                }
            },
            pressOk);
        REQUIRE(box.found);
        CHECK(box.caption == L"ぱにゅら");
        CHECK(box.text() == c.shown);
    }
}

TEST_CASE("the message box: caption, text, one OK, no icon, centred, owned by the main window")
{
    ShownForm shown;
    const std::wstring text = L"ムニョロのほっぺに涙がボロボロこぼれた";
    const BoxSeen box = watchBox([&] { shown.form().message(text); }, pressOk);
    REQUIRE(box.found);
    CHECK(box.dismissed);
    CHECK(box.className == L"#32770");
    CHECK(box.caption == L"ぱにゅら");
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. A test for non-zero would pass
    // for a box with a border and no caption, so the whole mask is compared.
    CHECK((box.style & WS_CAPTION) == WS_CAPTION);
    CHECK((box.style & WS_SYSMENU) != 0);
    CHECK((box.style & WS_THICKFRAME) == 0);
    CHECK((box.exStyle & WS_EX_DLGMODALFRAME) != 0);
    CHECK(box.owner == shown.handle());
    CHECK_FALSE(box.ownerEnabled);  // the main window takes no input while it is up
    CHECK(IsWindowEnabled(shown.handle()));

    // Two children, the label and OK, leave no room for a separate icon control.
    REQUIRE(box.children.size() == 2);
    const Child* label = box.child(L"Static");
    const Child* ok = box.child(L"Button");
    REQUIRE(label);
    REQUIRE(ok);
    CHECK(label->text == text);
    // The static control's type is a number in the low bits and not a flag, so it has to be masked
    // out before it is compared. The same goes for the button type below.
    CHECK((label->style & SS_TYPEMASK) != SS_ICON);
    CHECK(label->icon == nullptr);
    CHECK(ok->text == L"OK");
    CHECK((ok->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    // OK centred below the text.
    CHECK(std::abs((ok->rect.left + ok->rect.right) - box.client.right) <= 1);
    CHECK(ok->rect.top >= label->rect.bottom);
    CHECK(ok->rect.bottom <= box.client.bottom);
    CHECK(label->rect.right <= box.client.right);
    // The box centred on the screen.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // left + right is twice the centre, which avoids halving. A box 301 wide on a screen 1920 wide
    // stands at 809 to 1110, whose sum is 1919: one off, hence the tolerance of 1.
    CHECK(std::abs((box.window.left + box.window.right) - screenWidth) <= 1);
    CHECK(std::abs((box.window.top + box.window.bottom) - screenHeight) <= 1);
    // In the system's message font.
    NONCLIENTMETRICSW metrics{};
    // The size has to be filled in before the call, as the system checks it to know which form of
    // the structure it is given.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    CHECK(std::wstring(label->font.lfFaceName) == metrics.lfMessageFont.lfFaceName);
    CHECK(label->font.lfHeight == metrics.lfMessageFont.lfHeight);
    CHECK(std::wstring(ok->font.lfFaceName) == metrics.lfMessageFont.lfFaceName);
}

TEST_CASE("the message box wraps a long text at half the screen's width")
{
    ShownForm shown;
    std::wstring text;
    // Gives 40 times 14, or 560 characters, with spaces where a line can break.
    for (int i = 0; i < 40; ++i) text += L"ムニョロ wa naita ";
    const BoxSeen box = watchBox([&] { shown.form().message(text); }, pressOk);
    REQUIRE(box.found);
    const Child* label = box.child(L"Static");
    REQUIRE(label);
    const int width = label->rect.right - label->rect.left;
    CHECK(width <= GetSystemMetrics(SM_CXSCREEN) / 2);
    // The lower bound shows that the lines are filled up to about the limit and not wrapped much
    // earlier.
    CHECK(width > GetSystemMetrics(SM_CXSCREEN) / 3);
    CHECK(label->rect.bottom - label->rect.top > 3 * 10);  // several lines
}

TEST_CASE("the message box is dismissed by OK, Enter, Esc, its close box and Alt+F4")
{
    // The keys and the close command are posted, so that they come through the box's own message
    // loop as real input does; a sent key would go round the loop. The keys go to the OK button
    // and not to the box.
    const struct {
        const char* what;
        std::function<void(HWND)> dismiss;
    } ways[] = {
        {"OK clicked", [](HWND box) { SendMessageW(GetDlgItem(box, messageOkId), BM_CLICK, 0, 0); }},
        {"Enter", [](HWND box) { PostMessageW(GetDlgItem(box, messageOkId), WM_KEYDOWN, VK_RETURN, 0x001C0001); }},
        {"Esc", [](HWND box) { PostMessageW(GetDlgItem(box, messageOkId), WM_KEYDOWN, VK_ESCAPE, 0x00010001); }},
        {"close box", [](HWND box) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4", [](HWND box) { PostMessageW(GetDlgItem(box, messageOkId), WM_SYSKEYDOWN, VK_F4, 0x203E0001); }},
    };
    // One window serves for the five ways, so a dismissal that left it disabled or closed would
    // also show in the passes after it.
    ShownForm shown;
    for (const auto& way : ways) {
        CAPTURE(way.what);
        const BoxSeen box = watchBox([&] { shown.form().message(L"またアソボ♪"); }, way.dismiss);
        REQUIRE(box.found);
        CHECK(box.dismissed);
        CHECK(IsWindowEnabled(shown.handle()));
        CHECK(IsWindow(shown.handle()));  // dismissing the box never closes the main window
    }
}

TEST_CASE("the main window is repainted behind the message box")
{
    ShownForm shown;
    TForm1& form = shown.form();
    form.repaintNow();
    // Hiding the button after the repaint gives the window something new to paint at the moment
    // the box opens.
    form.hide(Button::start_b);
    bool paintedWhileUp = false;
    const BoxSeen box = watchBox([&] { form.message(L"ムニョロは泣いた"); },
                                 [&](HWND b) {
                                     // GetUpdateRect returns zero when nothing is waiting to be
                                     // painted. It has to be asked before OK is pressed, since the
                                     // window could be painted after the box has gone and the
                                     // answer would then prove nothing.
                                     paintedWhileUp = !GetUpdateRect(shown.handle(), nullptr, FALSE);
                                     pressOk(b);
                                 });
    REQUIRE(box.found);
    CHECK(paintedWhileUp);
}
