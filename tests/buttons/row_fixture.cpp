/*
 * Runs a real window with the button row on the calling thread and drives it with synthesized
 * keyboard and mouse input. The input helpers only inject events; nothing reacts until a message
 * loop, usually pump, dispatches them. A click then goes through handleMessage to the row, on to
 * onClick and into the play cycle, which calls back into the same fixture as its scene to show,
 * hide, pause or open the box. Each button is also subclassed, so that what it sends itself is
 * recorded apart from what reaches the parent.
 */
#include "row_fixture.h"

#include "fonts.h"
#include "form_definition.h"

#include <iterator>
#include <stdexcept>

namespace buttons_test {
namespace window = panyura::window;

namespace {

constexpr wchar_t otherClass[] = L"ButtonsTestOther";
constexpr UINT_PTR boxHookTimer = 1;
constexpr UINT_PTR boxEnterTimer = 2;
constexpr UINT_PTR boxFallbackTimer = 3;

// Kept as properties on each button window, so that one static procedure can serve the whole row.
constexpr wchar_t nextProcProperty[] = L"ButtonsTest.nextProc";
constexpr wchar_t formProperty[] = L"ButtonsTest.form";

// Sits in front of the row's button procedure and notes the system commands
// that a button starts itself, such as the menu search an Alt+letter would beep in.
LRESULT CALLBACK recordingButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    // Read before the WM_NCDESTROY branch removes the property, because the call at the end still
    // needs it.
    auto next = reinterpret_cast<WNDPROC>(GetPropW(button, nextProcProperty));
    if (message == WM_SYSCOMMAND) {
        auto* form = static_cast<RowFixture*>(GetPropW(button, formProperty));
        // The system uses the low four bits of the command itself, so they are masked off: 0xF012
        // is noted as 0xF010, SC_MOVE.
        if (form) form->buttonSysCommands.push_back(wParam & 0xFFF0);
        if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
    }
    // The last message a window gets: the hook is taken out and the properties removed here, and
    // the message still goes on to the original procedure.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
        RemovePropW(button, nextProcProperty);
        RemovePropW(button, formProperty);
    }
    return CallWindowProcW(next, button, message, wParam, lParam);
}

void registerOtherClass()
{
    // The class stays registered for the life of the process, and registering the name again would
    // fail.
    static bool done = false;
    if (done) return;
    WNDCLASSW other{};
    other.lpfnWndProc = DefWindowProcW;
    other.hInstance = GetModuleHandleW(nullptr);
    other.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    other.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    other.lpszClassName = otherClass;
    RegisterClassW(&other);
    done = true;
}

// The game's button font at the designed size.
panyura::win32::Font buttonFont()
{
    return window::base::createFont(window::base::chooseFontFace(), panyura::play::designedButtonFontHeight,
                                    panyura::play::buttonFontBold ? FW_BOLD : FW_NORMAL);
}

// The designed places of the buttons, indexed by play::Button.
window::buttons::PushButtonRow::Places designedPlaces()
{
    // Indexed by the button's own value, so the order of the definitions does not matter.
    window::buttons::PushButtonRow::Places places{};
    for (const auto& definition : panyura::play::buttonDefinitions) {
        const panyura::play::Rect& r = definition.rect;
        places[static_cast<std::size_t>(definition.button)] = {r.left, r.top, r.right, r.bottom};
    }
    return places;
}

// The arrow keys share their scan codes with the numeric pad; the extended flag tells them apart.
bool isExtendedKey(WORD key)
{
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

void sendKey(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (isExtendedKey(key) ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
    SendInput(1, &input, sizeof input);
}

INPUT mouseButton(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

}  // namespace

int ScriptedDraws::draw(int n)
{
    if (script.empty()) return 1;
    const int r = script.front();
    script.pop_front();
    // Valid draws are 0 to n - 1, so with n = 3 a scripted 3 throws. A logic_error passes through
    // onClick, which catches only runtime_error, so a wrong script is not mistaken for a failed
    // picture.
    if (r < 0 || r >= n) throw std::logic_error("scripted draw out of range");
    return r;
}

void RowFixture::describeClass(WNDCLASSEXW& windowClass)
{
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
}

RowFixture::RowFixture(POINT where) : font_(buttonFont())
{
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME;
    RECT frame{0, 0, panyura::play::designedClientSize.width, panyura::play::designedClientSize.height};
    // Grows the client rectangle outwards by the frame. Left and top become negative, hence the
    // subtractions when the outer size is passed to create.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    create(GetModuleHandleW(nullptr), exStyle, L"buttons", style, where.x, where.y, frame.right - frame.left,
           frame.bottom - frame.top, nullptr);
    row_.emplace(handle(), designedPlaces(), font_.get());
    for (int tab = 0; tab < buttonCount; ++tab) {
        HWND b = button(tab);
        // Both properties must be in place before the procedure is swapped, since the new one
        // looks them up on every message.
        SetPropW(b, formProperty, this);
        SetPropW(b, nextProcProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(b, GWLP_WNDPROC)));
        SetWindowLongPtrW(b, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recordingButtonProc));
    }
    cycle_.FormCreate();
    ShowWindow(hwnd(), SW_SHOW);
    UpdateWindow(hwnd());
    activate(hwnd());
}

// The game's row is built completely first, then changed. Buttons missing from the list keep their
// designed place and caption but are hidden.
RowFixture::RowFixture(const std::vector<ButtonSpec>& buttons, POINT where) : RowFixture(where)
{
    std::vector<int> visible;
    for (const auto& b : buttons) {
        reshape(b.tab, b.rect, b.caption);
        if (b.visible) visible.push_back(b.tab);
    }
    showOnly(visible);
    activate(hwnd());
}

RowFixture::~RowFixture()
{
    // Here, so that the buttons go while the form and its row are whole.
    DestroyWindow(hwnd());
    pump(10);
}

void RowFixture::hide(int tab) { hide(panyura::play::allButtons[static_cast<std::size_t>(tab)]); }

void RowFixture::show(int tab) { show(panyura::play::allButtons[static_cast<std::size_t>(tab)]); }

void RowFixture::reshape(int tab, RECT rect, const std::wstring& caption)
{
    HWND b = button(tab);
    SetWindowPos(b, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowTextW(b, caption.c_str());
}

// Hides before it shows: for {2, 3} it hides 0, 1 and 4, then shows 2 and 3 in the order given.
void RowFixture::showOnly(const std::vector<int>& tabs)
{
    for (int tab = 0; tab < buttonCount; ++tab) {
        bool wanted = false;
        for (int t : tabs) wanted = wanted || t == tab;
        if (!wanted) hide(tab);
    }
    for (int t : tabs) show(t);
    pump(20);
}

POINT RowFixture::screenPoint(int clientX, int clientY) const
{
    POINT p{clientX, clientY};
    ClientToScreen(hwnd(), &p);
    return p;
}

POINT RowFixture::centreOf(int tab) const
{
    RECT r{};
    GetWindowRect(button(tab), &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

LRESULT RowFixture::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_DOUBLECLICKED)
        doubleClicks.push_back(LOWORD(wParam) - window::buttons::firstButtonId);
    // Empty while create is still running, when messages already arrive. A click is carried out
    // before the row's result is returned, so a handler that opens the box re-enters this method
    // from the box's loop.
    if (row_) {
        const window::buttons::PushButtonRow::Answer answer = row_->onParentMessage(message, wParam, lParam);
        if (answer.clicked) onClick(*answer.clicked);
        if (answer.result) return *answer.result;
    }
    switch (message) {
    case WM_KEYDOWN:
        return 0;
    case WM_SYSCOMMAND:
        sysCommands.push_back(wParam & 0xFFF0);
        if ((wParam & 0xFFF0) == SC_KEYMENU || (wParam & 0xFFF0) == SC_CLOSE) return 0;
        break;
    case WM_COMMAND:
        return 0;
    case WM_TIMER:
        // Makes each timer fire once. It comes before the hook, which may itself dispatch messages
        // and would otherwise be called again.
        KillTimer(hwnd(), wParam);
        if (wParam == boxHookTimer && whileBoxIsUp) whileBoxIsUp();
        if (wParam == boxEnterTimer) pressKeys({VK_RETURN});
        // Still here after three seconds means that Enter did not close the box, so it is sent its
        // OK command directly and the test can go on.
        if (wParam == boxFallbackTimer) {
            HWND box = GetActiveWindow();
            if (box && box != hwnd()) {
                boxTimedOut = true;
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
        }
        return 0;
    case WM_CLOSE:
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd(), message, wParam, lParam);
}

void RowFixture::onClick(panyura::play::Button b)
{
    clicks.push_back(static_cast<int>(b));
    if (!playsGame) return;
    // Armed for start_b only. The first pause uses it up; the reset at the end covers a handler
    // that stopped before pausing.
    arrivalHookPending_ = b == panyura::play::Button::start_b;
    try {
        cycle_.click(b);
    } catch (const std::runtime_error&) {
        // A picture that failed to load: the handler stops there, as in the program.
    }
    arrivalHookPending_ = false;
}

void RowFixture::showPicture(std::wstring_view)
{
    if (picturesFail) throw std::runtime_error("the picture cannot be loaded");
}

void RowFixture::show(panyura::play::Button b) { row_->show(b); }

void RowFixture::hide(panyura::play::Button b) { row_->hide(b); }

void RowFixture::repaintNow() { UpdateWindow(hwnd()); }

void RowFixture::pause(int milliseconds)
{
    if (arrivalHookPending_) {
        // Cleared before the call, so a hook that leads to another pause does not run twice. The
        // sleep after it dispatches nothing, so input waits in the queue as long as it lasts.
        arrivalHookPending_ = false;
        if (duringArrival) duringArrival();
    }
    Sleep(static_cast<DWORD>(milliseconds));
}

void RowFixture::message(std::wstring_view text)
{
    // MessageBoxW returns only when the box is closed, but its modal loop dispatches this window's
    // timers: the hook at 150 ms, Enter at 450 ms, the fallback at 3000 ms.
    SetTimer(hwnd(), boxHookTimer, 150, nullptr);
    SetTimer(hwnd(), boxEnterTimer, 450, nullptr);
    SetTimer(hwnd(), boxFallbackTimer, 3000, nullptr);
    const std::wstring shown(text);
    MessageBoxW(hwnd(), shown.c_str(), panyura::play::applicationTitle.data(), MB_OK);
    // If the hook closed the box early, a later Enter would go to the form instead.
    KillTimer(hwnd(), boxHookTimer);
    KillTimer(hwnd(), boxEnterTimer);
    KillTimer(hwnd(), boxFallbackTimer);
}

OtherWindow::OtherWindow()
{
    registerOtherClass();
    hwnd_ = CreateWindowExW(0, otherClass, L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 450, 200, 150, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    activate(hwnd_);
}

OtherWindow::~OtherWindow()
{
    DestroyWindow(hwnd_);
    pump(10);
}

bool activate(HWND window)
{
    SetForegroundWindow(window);
    // Waits up to about a second (100 rounds of 10 ms). GetActiveWindow knows only the calling
    // thread's windows, so the window must belong to this thread.
    for (int i = 0; i < 100 && GetActiveWindow() != window; ++i) pump(10);
    pump(30);
    return GetActiveWindow() == window;
}

void pump(int milliseconds)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms. The queue is emptied before this check, so even pump(0) handles what is
        // waiting.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= static_cast<DWORD>(milliseconds)) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(milliseconds) - elapsed, QS_ALLINPUT);
    }
}

void keyDown(WORD key) { sendKey(key, false); }
void keyUp(WORD key) { sendKey(key, true); }

// For {VK_MENU, 'S'} the events are Alt down, S down, S up, Alt up, so the modifier is held around
// the key.
void pressKeys(std::initializer_list<WORD> chord)
{
    for (WORD key : chord) sendKey(key, false);
    for (auto key = std::rbegin(chord); key != std::rend(chord); ++key) sendKey(*key, true);
}

void mouseDown(POINT screen)
{
    // The button event carries no position and acts wherever the cursor is, so the cursor moves
    // first.
    SetCursorPos(screen.x, screen.y);
    INPUT input = mouseButton(MOUSEEVENTF_LEFTDOWN);
    SendInput(1, &input, sizeof input);
}

void mouseUp(POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    INPUT input = mouseButton(MOUSEEVENTF_LEFTUP);
    SendInput(1, &input, sizeof input);
}

void click(POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    // Sent in one call, so that no other input can come between press and release.
    INPUT inputs[] = {mouseButton(MOUSEEVENTF_LEFTDOWN), mouseButton(MOUSEEVENTF_LEFTUP)};
    SendInput(2, inputs, sizeof inputs[0]);
}

void doubleClick(POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    INPUT inputs[] = {mouseButton(MOUSEEVENTF_LEFTDOWN), mouseButton(MOUSEEVENTF_LEFTUP),
                      mouseButton(MOUSEEVENTF_LEFTDOWN), mouseButton(MOUSEEVENTF_LEFTUP)};
    SendInput(4, inputs, sizeof inputs[0]);
}

}  // namespace buttons_test
