#include "form.h"

#include "application.h"
#include "error_box.h"
#include "fonts.h"
#include "message_dialog.h"
#include "picture_file.h"
#include "start_picture.h"
#include "titles.h"
#include "window_messages.h"

namespace panyura::window {

namespace {

// A dialog frame with the system menu and the close box only: no minimise
// or maximise box, no sizing border.
constexpr DWORD formStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD formExStyle = WS_EX_DLGMODALFRAME;

// Ends the fine timer period that a handler's pauses asked for, when the
// handler returns or throws.
class FinePausesScope {
public:
    explicit FinePausesScope(std::optional<win32::FineTimerPeriod>& period) noexcept : period_(period) {}
    FinePausesScope(const FinePausesScope&) = delete;
    FinePausesScope& operator=(const FinePausesScope&) = delete;
    ~FinePausesScope() { period_.reset(); }

private:
    std::optional<win32::FineTimerPeriod>& period_;
};

// Returns what the frame adds to the client area.
play::Size frameSize()
{
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, formStyle, FALSE, formExStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// Returns the window's place and scale on the monitor it would open on at its
// designed place and the rule's scale; see play::windowPlacement.
play::WindowPlacement placementOnScreen(int measuredTextHeight)
{
    const play::Size frame = frameSize();
    const play::Size rule = play::scaledClientSize({measuredTextHeight, designedTextHeight});
    const play::Point& designedAt = play::formPosition;
    const RECT designed{designedAt.x, designedAt.y, designedAt.x + rule.width + frame.width,
                        designedAt.y + rule.height + frame.height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoW(MonitorFromRect(&designed, MONITOR_DEFAULTTONEAREST), &monitor)) work = monitor.rcWork;
    // Why the system's setting too: for the primary monitor it is where Wine
    // keeps the space a task bar leaves, while Wine's monitor information stays
    // the whole screen. On Windows the two are the same.
    RECT setting{};
    if ((monitor.dwFlags & MONITORINFOF_PRIMARY) && SystemParametersInfoW(SPI_GETWORKAREA, 0, &setting, 0))
        IntersectRect(&work, &work, &setting);
    return play::windowPlacement(measuredTextHeight, frame, {work.left, work.top, work.right, work.bottom});
}

// Returns the layout at the scale the window opens at: the rule's where the
// window fits its screen, else lowered until it does.
FormLayout fittedLayout(int dpi, int measuredTextHeight)
{
    const FormLayout rule = layoutFor(dpi, measuredTextHeight);
    const play::Scale scale = placementOnScreen(rule.textHeight).scale;
    return scale == rule.scale ? rule : layoutFor(dpi, measuredTextHeight, scale);
}

// Marks a handler as running, its error box included.
class HandlerScope {
public:
    explicit HandlerScope(bool& running) noexcept : running_(running) { running_ = true; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
    ~HandlerScope() { running_ = false; }

private:
    bool& running_;
};

}  // namespace

TForm1::TForm1(HINSTANCE instance, HWND owner, play::RandomSource& random)
    : fontFace_(base::chooseFontFace()),
      dpi_(base::screenDpi()),
      formFont_(base::createFont(fontFace_, formFontHeightFor(dpi_), FW_NORMAL)),
      layout_(fittedLayout(dpi_, base::measureTextHeight(formFont_.get()))),
      buttonFont_(base::createFont(fontFace_, layout_.buttonFontHeight, play::buttonFontBold ? FW_BOLD : FW_NORMAL)),
      picture_(layout_.pictureBox, pictures::startPicture()),
      cycle_(*this, random)
{
    // A window made smaller than the rule makes it, to fit its screen, gets a smaller form font too.
    if (layout_.formFontHeight != formFontHeightFor(dpi_))
        formFont_ = base::createFont(fontFace_, layout_.formFontHeight, FW_NORMAL);
    const play::Point at = placementOnScreen(layout_.textHeight).position;
    const play::Size frame = frameSize();
    create(instance, formExStyle, base::mainWindowCaption, formStyle, at.x, at.y, layout_.clientSize.cx + frame.width,
           layout_.clientSize.cy + frame.height, owner);
    try {
        accessiblePicture_.emplace(handle(), layout_.pictureBox);
        createControls();
        picture_.attach(handle());
        cycle_.FormCreate();
    } catch (...) {
        DestroyWindow(handle());
        throw;
    }
    endsEventLoop_ = true;
}

TForm1::~TForm1()
{
    // Why here, not in the base: WM_DESTROY then still reaches handleMessage.
    if (handle()) DestroyWindow(handle());
}

void TForm1::createControls()
{
    // Why Hidden::later: the hidden buttons are not seen at the first paint, so they are made after it.
    buttons_.emplace(handle(), layout_.buttons, buttonFont_.get(), buttons::PushButtonRow::Hidden::later);
}

void TForm1::createAllButtons()
{
    if (buttons_)
        while (buttons_->createNext()) {
        }
}

HWND TForm1::button(play::Button b)
{
    createAllButtons();
    return buttons_ ? buttons_->button(b) : nullptr;
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = handle();
    if (passActivationToBox(window, message, wParam)) return 0;
    if (buttons_) {
        const buttons::PushButtonRow::Answer answer = buttons_->onParentMessage(message, wParam, lParam);
        if (answer.clicked) dispatchClick(*answer.clicked);
        if (answer.result) return *answer.result;
    }
    switch (message) {
    case WM_PAINT:
        onPaint();
        return 0;
    case createHiddenButtonMessage:
        if (buttons_ && buttons_->createNext()) PostMessageW(window, createHiddenButtonMessage, 0, 0);
        return 0;
    case WM_PRINTCLIENT:
        paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(formFont_.get());
    case WM_ERASEBKGND:
        return 1;  // the paint routine covers every pixel, the picture box without blanking it first
    case WM_SYSCOMMAND:
        // Minimising acts on the program as a whole, through the owner window.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            SendMessageW(GetWindow(window, GW_OWNER), WM_SYSCOMMAND, SC_MINIMIZE, 0);
            return 0;
        }
        break;
    case WM_DISPLAYCHANGE:
        // A switch to or from 256 colours changes whether the picture needs a palette.
        picture_.onDisplayChange();
        InvalidateRect(window, nullptr, FALSE);
        break;
    case WM_QUERYNEWPALETTE:
        return picture_.realizePalette(false);
    case WM_PALETTECHANGED:
        if (reinterpret_cast<HWND>(wParam) != window) picture_.realizePalette(true);
        return 0;
    case WM_GETOBJECT:
        if (accessiblePicture_)
            if (const std::optional<LRESULT> answer = accessiblePicture_->answer(wParam, lParam)) return *answer;
        break;
    case WM_DESTROY:
        accessiblePicture_.reset();
        if (endsEventLoop_) PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void TForm1::dispatchClick(play::Button b)
{
    // Drops a click while a handler runs, so the handlers never overlap. Only a
    // box that a handler shows runs a message loop meanwhile; a click reaching a
    // button through it (posted BM_CLICK, Enter or mouse messages, since the
    // window is disabled for real input) is dropped as a disabled window drops it.
    if (handlerRunning_) return;
    const HandlerScope running(handlerRunning_);
    HWND window = handle();
    try {
        const FinePausesScope finePauses(finePauses_);
        cycle_.click(b);
    } catch (...) {
        base::showCurrentError(window);
    }
    // Announces the picture once the handler is done, as the browser does.
    if (accessiblePicture_) accessiblePicture_->announceChange();
}

void TForm1::onPaint()
{
    PAINTSTRUCT ps;
    if (HDC dc = BeginPaint(handle(), &ps)) {
        paint(dc);
        EndPaint(handle(), &ps);
    }
    if (!painted_) {
        painted_ = true;
        // Why the buttons paint now: they would otherwise paint after any posted message.
        RedrawWindow(handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        PostMessageW(GetWindow(handle(), GW_OWNER), mainWindowPaintedMessage, 0, 0);
        PostMessageW(handle(), createHiddenButtonMessage, 0, 0);
    }
}

void TForm1::paint(HDC dc)
{
    const int saved = SaveDC(dc);
    RECT client;
    GetClientRect(handle(), &client);
    const RECT& box = layout_.pictureBox;
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    // Fills around the box only. Why: the box itself is painted straight over,
    // so the frames of the arrival never flicker.
    const RECT right{box.right, client.top, client.right, box.bottom};
    const RECT below{client.left, box.bottom, client.right, client.bottom};
    FillRect(dc, &right, face);
    FillRect(dc, &below, face);
    picture_.paint(dc);
    RestoreDC(dc, saved);
}

void TForm1::showPicture(std::wstring_view pictureName)
{
    // Why loaded first: a failure then leaves the current picture on show.
    const pictures::Picture loaded = bitmaps::loadPicture(pictureName);
    picture_.show(loaded);
    if (accessiblePicture_) accessiblePicture_->shown(pictureName, loaded.empty());
}

void TForm1::stamp(std::wstring_view text, int points)
{
    // Why the window's own pair of colours: they contrast in every scheme (white
    // box and black text in the standard one, whatever high contrast chose).
    picture_.stamp(text, points, dpi_, fontFace_, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW));
    if (accessiblePicture_) accessiblePicture_->stamped(text);
}

void TForm1::show(play::Button b)
{
    createAllButtons();
    if (buttons_) buttons_->show(b);
}

void TForm1::hide(play::Button b)
{
    createAllButtons();
    if (buttons_) buttons_->hide(b);
}

void TForm1::repaintNow()
{
    // Sends the paint messages directly; no input is taken from the queue.
    RedrawWindow(handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TForm1::pause(int milliseconds)
{
    if (skipPauses_) return;
    if (!finePauses_) finePauses_.emplace();
    Sleep(static_cast<DWORD>(milliseconds));
}

void TForm1::beep() { MessageBeep(0); }

void TForm1::message(std::wstring_view text) { showMessageDialog(handle(), text); }

void TForm1::close() { DestroyWindow(handle()); }

}  // namespace panyura::window
