#include "form.h"

#include "application.h"
#include "error_box.h"
#include "fonts.h"
#include "message_dialog.h"
#include "picture_description.h"
#include "picture_file.h"
#include "start_picture.h"
#include "titles.h"

#include <algorithm>
#include <vector>

namespace panyura::window {

namespace {

// Posted to itself after the first paint, once for each hidden button still
// to be made; between two, the window answers what else has come.
// (passActivationToBox posts WM_APP + 2 to it.)
constexpr UINT createHiddenButtonMessage = WM_APP + 4;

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

// What the frame adds to the client area.
play::Size frameSize()
{
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, formStyle, FALSE, formExStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// The place and scale on the monitor that the window would open on at its
// designed place at the rule's scale: see play::windowPlacement.
play::WindowPlacement placementOnScreen(int measuredTextHeight, play::Size frame)
{
    const play::Size rule = play::scaledClientSize({measuredTextHeight, designedTextHeight});
    const RECT designed{formPosition.x, formPosition.y, formPosition.x + rule.width + frame.width,
                        formPosition.y + rule.height + frame.height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoW(MonitorFromRect(&designed, MONITOR_DEFAULTTONEAREST), &monitor)) work = monitor.rcWork;
    // The primary monitor's work area is also the system's setting, which is
    // where Wine keeps the space a task bar leaves (its monitor information
    // stays the whole screen); on Windows the two are the same.
    RECT setting{};
    if ((monitor.dwFlags & MONITORINFOF_PRIMARY) && SystemParametersInfoW(SPI_GETWORKAREA, 0, &setting, 0))
        IntersectRect(&work, &work, &setting);
    return play::windowPlacement(measuredTextHeight, frame, {work.left, work.top, work.right, work.bottom});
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
    : fontFace_(chooseFontFace()), dpi_(screenDpi()), cycle_(*this, random)
{
    formFont_ = createFont(fontFace_, formFontHeightFor(dpi_), FW_NORMAL);
    const int measured = measureTextHeight(formFont_.get());
    layout_ = layoutFor(dpi_, measured);
    const play::Size frame = frameSize();
    const play::WindowPlacement placement = placementOnScreen(layout_.textHeight, frame);
    if (placement.scale != layout_.scale) {
        // Too large for its screen at the rule's scale: everything smaller, fonts too.
        layout_ = layoutFor(dpi_, measured, placement.scale);
        formFont_ = createFont(fontFace_, layout_.formFontHeight, FW_NORMAL);
    }
    buttonFont_ = createFont(fontFace_, layout_.buttonFontHeight, play::buttonFontBold ? FW_BOLD : FW_NORMAL);
    setPicture(pictures::startPicture());
    readScreenCaps();

    create(instance, formExStyle, mainWindowCaption, formStyle, placement.position.x, placement.position.y,
           layout_.clientSize.cx + frame.width, layout_.clientSize.cy + frame.height, owner);
    try {
        accessiblePicture_.emplace(handle(), layout_.pictureBox, pictures::startPictureDescription);
        createControls();
        makePalette();
        cycle_.FormCreate();
    } catch (...) {
        DestroyWindow(handle());
        throw;
    }
    endsEventLoop_ = true;
}

TForm1::~TForm1()
{
    // Here, not in the base, so that WM_DESTROY still reaches handleMessage.
    if (handle()) DestroyWindow(handle());
}

void TForm1::createControls()
{
    // The hidden buttons are not seen at the first paint: they are made after it.
    buttons_.emplace(handle(), layout_.buttons, buttonFont_.get(), PushButtonRow::Hidden::later);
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
        const PushButtonRow::Answer answer = buttons_->onParentMessage(message, wParam, lParam);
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
        readScreenCaps();
        makePalette();
        InvalidateRect(window, nullptr, FALSE);
        break;
    case WM_QUERYNEWPALETTE:
        return realizePalette(false);
    case WM_PALETTECHANGED:
        if (reinterpret_cast<HWND>(wParam) != window) realizePalette(true);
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
    // The handlers never overlap. Only a box that a handler shows runs a
    // message loop while it is under way, and a click that reaches a button
    // through it (posted BM_CLICK, Enter or mouse messages, since the window
    // is disabled for real input) is dropped, as a disabled window drops it.
    if (handlerRunning_) return;
    const HandlerScope running(handlerRunning_);
    HWND window = handle();
    try {
        const FinePausesScope finePauses(finePauses_);
        cycle_.click(b);
    } catch (...) {
        showCurrentError(window);
    }
    // Once the handler is done, as the browser announces the picture.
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
        // The buttons would paint after any posted message: they paint first.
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
    // Around the box only; the box itself is painted straight over, so the
    // frames of the arrival never flicker.
    const RECT right{box.right, client.top, client.right, box.bottom};
    const RECT below{client.left, box.bottom, client.right, client.bottom};
    FillRect(dc, &right, face);
    FillRect(dc, &below, face);
    if (picture_.empty())
        FillRect(dc, &box, face);
    else
        paintPicture(dc);
    RestoreDC(dc, saved);
}

void TForm1::paintPicture(HDC dc)
{
    const RECT& box = layout_.pictureBox;
    const BITMAPINFO* info = picture_.info();
    std::optional<win32::ScopedPalette> selected;
    if (palette_) {
        selected.emplace(dc, palette_.get(), GetActiveWindow() != handle());
        RealizePalette(dc);
    }
    // Nearest neighbour: each pixel of the box takes the colour of one pixel of
    // the picture. Only a screen of 256 colours or fewer halftones a picture
    // with more colours than it can show.
    const bool halftone = screenBits_ <= 8 && info->bmiHeader.biBitCount > screenBits_;
    SetStretchBltMode(dc, halftone ? HALFTONE : COLORONCOLOR);
    if (halftone) SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, 0, 0, picture_.width(),
                  picture_.height(), picture_.bits(), info, DIB_RGB_COLORS, SRCCOPY);
}

void TForm1::setPicture(const pictures::Picture& picture)
{
    // Converted first: a failure leaves the current picture on show.
    pictures::PictureBitmap bitmap(picture);
    std::vector<pictures::Colour> colours;
    if (picture.bitsPerPixel <= 8) colours = picture.colours;
    picture_ = std::move(bitmap);
    paletteColours_ = std::move(colours);
}

void TForm1::readScreenCaps()
{
    win32::WindowDc screen(nullptr);
    screenBits_ = GetDeviceCaps(screen.get(), BITSPIXEL) * GetDeviceCaps(screen.get(), PLANES);
    paletteScreen_ = (GetDeviceCaps(screen.get(), RASTERCAPS) & RC_PALETTE) != 0;
}

void TForm1::makePalette()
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
    if (handle()) realizePalette(GetActiveWindow() != handle());
}

bool TForm1::realizePalette(bool background)
{
    if (!palette_ || !handle()) return false;
    win32::WindowDc dc(handle());
    win32::ScopedPalette selected(dc.get(), palette_.get(), background);
    const bool changed = RealizePalette(dc.get()) > 0;
    if (changed) invalidatePicture();
    return changed;
}

void TForm1::invalidatePicture() { InvalidateRect(handle(), &layout_.pictureBox, FALSE); }

void TForm1::showPicture(std::wstring_view pictureName)
{
    // Load and convert first: a failure leaves the current picture on show.
    const pictures::Picture loaded = pictures::loadPicture(pictureName);
    // The frames of the arrival share their size and colours: each one goes
    // into the bitmap on show rather than into a new DIB section, and the
    // palette of those colours stays.
    if (!picture_.refill(loaded)) {
        setPicture(loaded);
        makePalette();
    }
    if (accessiblePicture_)
        accessiblePicture_->describe(loaded.empty() ? pictures::emptyPictureDescription
                                                    : pictures::describePicture(pictureName));
    invalidatePicture();
}

void TForm1::stamp(std::wstring_view text, int points)
{
    // The window's own pair of colours, which contrast in every scheme (white
    // box and black text in the standard one, whatever high contrast chose).
    pictures::stamp(picture_, text, points, dpi_, fontFace_, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW));
    // An empty picture takes no mark, and its description none either.
    if (accessiblePicture_ && !picture_.empty()) accessiblePicture_->addStamp(text);
    invalidatePicture();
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
