/*
 * Puts real windows and modal boxes up inside the test process and reads back what they show. A
 * form is created, shown and pumped until its queue is empty, and can then be drawn into memory
 * and checked pixel by pixel. For boxes, a CBT hook on the current thread takes a snapshot at
 * activation, then either posts OK or starts a timer whose callback runs the test's action in the
 * box's own loop. Hook and timer callbacks find their watcher through one shared pointer, which is
 * set while the watcher lives. The remaining helpers write bitmap files beside the test program
 * and delete them afterwards.
 */
#include "window_testing.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace window_testing {

using namespace panyura;

void Pump::operator()()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit = true;
            exitCode = message.wParam;
            // Carries on rather than returning, so messages still waiting behind the quit are
            // handled too and the queue ends empty.
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

ShownForm::ShownForm(int request)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    application_ = std::make_unique<window::Application>(instance);
    // The form is given the application's window handle, so the application must exist first; the
    // destructor takes them down in reverse.
    form_ = std::make_unique<window::TForm1>(instance, application_->handle(), random_);
    application_->setMainWindow(form_->handle());
    application_->showMainWindow(request);
    pump();
}

ShownForm::~ShownForm()
{
    // Reset by hand because members would otherwise be destroyed only after this body, too late
    // for the pump below to clear what closing them posts.
    form_.reset();
    application_.reset();
    // Closing the form posted WM_QUIT; it must not end the next test's boxes.
    pump();
}

RECT ShownForm::buttonRect(play::Button b)
{
    RECT r;
    GetWindowRect(button(b), &r);
    // A RECT is laid out as two POINTs, hence the 2. With the form's client origin at screen (100,
    // 50), a button at (130, 90) comes out at (30, 40).
    MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

COLORREF Capture::at(int x, int y) const
{
    const std::uint32_t p =
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    // Pixels hold red in the high byte, COLORREF holds it in the low one: 0xFF8000 becomes
    // RGB(255, 128, 0), which is 0x0080FF.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

Capture captureClient(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    Capture capture;
    capture.width = client.right;
    capture.height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = capture.width;
    // A negative height makes the bitmap top-down, so row 0 of the buffer is the top row, as at()
    // expects.
    info.bmiHeader.biHeight = -capture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    win32::WindowDc screen(nullptr);
    win32::Bitmap bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    win32::MemoryDc dc(screen.get());
    {
        win32::ScopedSelect selected(dc.get(), bitmap.get());
        // A colour no paint would choose, so unpainted pixels show.
        const win32::Brush marker(CreateSolidBrush(RGB(1, 2, 3)));
        FillRect(dc.get(), &client, marker.get());
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
        // GDI may batch drawing calls; they must be finished before the bitmap's memory is read
        // directly.
        GdiFlush();
    }
    const auto* p = static_cast<const std::uint32_t*>(bits);
    capture.pixels.assign(p, p + static_cast<std::size_t>(capture.width) * static_cast<std::size_t>(capture.height));
    // Clears the unused top byte, so pixels compare equal to plain 0xRRGGBB values.
    for (auto& pixel : capture.pixels) pixel &= 0xFFFFFF;
    return capture;
}

COLORREF pixelOf(const pictures::Picture& picture, int x, int y)
{
    // The picture stores its bottom row first: with height 10, y = 0 reads row 9 and y = 9 reads
    // row 0.
    const std::size_t row = static_cast<std::size_t>(picture.height - 1 - y);
    const std::uint8_t index = picture.bits[row * picture.stride() + static_cast<std::size_t>(x)];
    const pictures::Colour& c = picture.colours[index];
    return RGB(c.red, c.green, c.blue);
}

const Child* BoxSeen::child(std::wstring_view name) const
{
    for (const Child& c : children)
        if (c.className == name) return &c;
    return nullptr;
}

std::wstring BoxSeen::text() const
{
    for (const Child& c : children)
        if (c.className == L"Static" && (c.style & SS_TYPEMASK) != SS_ICON) return c.text;
    return {};
}

bool BoxSeen::errorIcon() const
{
    // LoadIconW gives a shared handle for a system icon, so comparing handles is enough to
    // recognise it.
    for (const Child& c : children)
        if (c.className == L"Static" && (c.style & SS_TYPEMASK) == SS_ICON && c.icon == LoadIconW(nullptr, IDI_ERROR))
            return true;
    return false;
}

namespace {

std::wstring textOf(HWND window)
{
    // The reported length leaves out the terminating null, so one more character is reserved, then
    // cut off by the count really copied: "OK" goes 2, 3, 2.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

BOOL CALLBACK childProc(HWND window, LPARAM seen) noexcept
{
    auto* box = reinterpret_cast<BoxSeen*>(seen);
    Child child;
    child.className = classOf(window);
    child.text = textOf(window);
    child.style = GetWindowLongW(window, GWL_STYLE);
    child.id = GetDlgCtrlID(window);
    GetWindowRect(window, &child.rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&child.rect), 2);
    // A control that uses the system font answers null, and the font field then stays zeroed.
    if (auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)))
        GetObjectW(font, sizeof child.font, &child.font);
    if (child.className == L"Static") child.icon = reinterpret_cast<HICON>(SendMessageW(window, STM_GETICON, 0, 0));
    box->children.push_back(child);
    return TRUE;
}

bool contains(const std::vector<HWND>& windows, HWND window)
{
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

bool isBox(HWND window) { return classOf(window) == L"#32770"; }

// The two ids must differ: both timers can run on one box, and setting a timer with the same id
// would replace the first.
constexpr UINT_PTR dismissTimer = 0x7E56;
constexpr UINT_PTR closeLateTimer = 0x7E57;

BoxWatcher* currentWatcher = nullptr;

}  // namespace

// Posted, not sent, so it can be called during activation: the box acts on it once its loop runs.
void pressOk(HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); }

BoxWatcher::BoxWatcher(std::function<void(HWND box)> dismiss) : dismiss_(std::move(dismiss))
{
    // Thrown before the hook is set, as the destructor does not run for a constructor that throws.
    if (currentWatcher) throw std::logic_error("one box watcher at a time");
    hook_ = SetWindowsHookExW(WH_CBT, cbtProc, nullptr, GetCurrentThreadId());
    if (!hook_) throw std::runtime_error("SetWindowsHookExW failed");
    currentWatcher = this;
}

BoxWatcher::~BoxWatcher()
{
    UnhookWindowsHookEx(hook_);
    currentWatcher = nullptr;
}

LRESULT CALLBACK BoxWatcher::cbtProc(int code, WPARAM wParam, LPARAM lParam) noexcept
{
    BoxWatcher* watcher = currentWatcher;
    const auto window = reinterpret_cast<HWND>(wParam);
    // A box already in known_ is being activated again, and must not be counted or given timers
    // twice.
    if (watcher && code == HCBT_ACTIVATE && isBox(window) && !contains(watcher->known_, window)) {
        try {
            watcher->record(window);
        } catch (...) {
            // Out of memory while recording: the box still goes.
        }
        // Timers come after the box's paints, inside its own loop.
        if (watcher->dismiss_)
            SetTimer(window, dismissTimer, USER_TIMER_MINIMUM, dismissInLoop);
        else
            pressOk(window);
        // Started in both cases; a box that closes in time takes this timer with it.
        SetTimer(window, closeLateTimer, 1000, closeLate);
    } else if (watcher && code == HCBT_DESTROYWND) {
        // Windows can reuse a handle, so a destroyed box must be forgotten or a later one with its
        // handle would be skipped.
        std::erase(watcher->known_, window);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void BoxWatcher::record(HWND box)
{
    // Noted first, so a failure further down does not get the box recorded again at its next
    // activation.
    known_.push_back(box);
    BoxSeen seen;
    seen.found = true;
    // Assumed true until closeLate finds the box still up.
    seen.dismissed = true;
    seen.handle = box;
    seen.className = classOf(box);
    seen.caption = textOf(box);
    seen.style = GetWindowLongW(box, GWL_STYLE);
    seen.exStyle = GetWindowLongW(box, GWL_EXSTYLE);
    GetWindowRect(box, &seen.window);
    GetClientRect(box, &seen.client);
    seen.owner = GetWindow(box, GW_OWNER);
    seen.ownerEnabled = seen.owner && IsWindowEnabled(seen.owner);
    EnumChildWindows(box, childProc, reinterpret_cast<LPARAM>(&seen));
    // Must come before the move below, which empties the children the text is read from.
    ++counts_[seen.text()];
    ++total_;
    last_ = std::move(seen);
}

void CALLBACK BoxWatcher::dismissInLoop(HWND box, UINT, UINT_PTR timer, DWORD) noexcept
{
    // Timers repeat, and the action may run a message loop of its own, so this one is stopped
    // before the action is called.
    KillTimer(box, timer);
    try {
        if (currentWatcher) currentWatcher->dismiss_(box);
    } catch (...) {
        pressOk(box);
    }
}

void CALLBACK BoxWatcher::closeLate(HWND box, UINT, UINT_PTR timer, DWORD) noexcept
{
    KillTimer(box, timer);
    // The action did not close the box: close it so the test goes on.
    if (currentWatcher && currentWatcher->last_ && currentWatcher->last_->handle == box)
        currentWatcher->last_->dismissed = false;
    EndDialog(box, IDCANCEL);
    pressOk(box);
}

BoxSeen watchBox(const std::function<void()>& modal, const std::function<void(HWND box)>& dismiss)
{
    const BoxWatcher watcher(dismiss);
    modal();
    // Copied out, because the watcher and its record end with this function.
    return watcher.last() ? *watcher.last() : BoxSeen{};
}

void writeBitmap(const std::wstring& path, int width, int height, const std::vector<std::uint32_t>& rgb)
{
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, and (15 + 3) / 4 * 4 gives
    // 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);
    // 54 is the 14-byte file header plus the 40-byte info header. The zero fill supplies the row
    // padding and the header fields not set below, among them compression, where 0 means none.
    std::vector<std::uint8_t> file(54 + imageSize, 0);
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        file[at] = static_cast<std::uint8_t>(v);
        file[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, imageSize);
    for (int y = 0; y < height; ++y) {
        const std::size_t row = 54 + static_cast<std::size_t>(height - 1 - y) * stride;  // bottom-up
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = rgb[static_cast<std::size_t>(y * width + x)];
            // The file wants blue, green, red, which is the value's low byte first.
            file[row + static_cast<std::size_t>(x) * 3] = static_cast<std::uint8_t>(c);
            file[row + static_cast<std::size_t>(x) * 3 + 1] = static_cast<std::uint8_t>(c >> 8);
            file[row + static_cast<std::size_t>(x) * 3 + 2] = static_cast<std::uint8_t>(c >> 16);
        }
    }
    const win32::KernelHandle handle(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) return;
    DWORD written = 0;
    WriteFile(handle.get(), file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
}

std::wstring programFolder()
{
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    // Adding 1 keeps the separator; if there were none, npos + 1 wraps to 0 and the result is
    // empty.
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

void PictureFiles::add(const std::wstring& name, int width, int height, std::uint32_t rgb)
{
    const std::wstring folder = programFolder() + L"cg";
    // Fails harmlessly when the folder is already there, as from the second picture on.
    CreateDirectoryW(folder.c_str(), nullptr);
    // Listed before writing, so the destructor also removes a file that was only partly written.
    paths.push_back(folder + L"\\" + name + L".bmp");
    writeBitmap(paths.back(), width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), rgb));
}

PictureFiles::~PictureFiles()
{
    // Removes the files only; the folder stays for the next test.
    for (const auto& path : paths) DeleteFileW(path.c_str());
}

}  // namespace window_testing
