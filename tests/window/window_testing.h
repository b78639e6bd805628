#pragma once
// Helpers for tests that create the program's windows in the test process.
#include "application.h"
#include "form.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace window_testing {

// Handles whatever is waiting in this thread's queue; remembers a WM_QUIT.
struct Pump {
    bool quit = false;
    WPARAM exitCode = 0;
    void operator()();
};

// The form as the program starts it: owner window, form, shown for `request`.
class ShownForm {
public:
    explicit ShownForm(int request = SW_SHOWNORMAL);
    ~ShownForm();
    ShownForm(const ShownForm&) = delete;
    ShownForm& operator=(const ShownForm&) = delete;

    panyura::window::Application& application() { return *application_; }
    panyura::window::TForm1& form() { return *form_; }
    HWND handle() { return form_->handle(); }
    HWND button(panyura::play::Button b) { return form_->button(b); }
    // A button's rectangle in the form's client coordinates.
    RECT buttonRect(panyura::play::Button b);
    Pump pump;

private:
    panyura::play::MersenneRandom random_;  // seeded from the clock, as the program's
    std::unique_ptr<panyura::window::Application> application_;
    std::unique_ptr<panyura::window::TForm1> form_;
};

// The form's client area as its paint routine draws it (WM_PRINTCLIENT).
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first
    COLORREF at(int x, int y) const;
};
Capture captureClient(HWND window);

// A colour of a picture's colour table or pixels as COLORREF.
COLORREF pixelOf(const panyura::pictures::Picture& picture, int x, int y);  // y from the top

// What a test reads off a box of this thread (a dialog, class "#32770"), from
// inside the box's own loop.
struct Child {
    std::wstring className;
    std::wstring text;
    LONG style = 0;
    int id = 0;
    RECT rect{};           // client coordinates of the box
    LOGFONTW font{};       // read while the box is up
    HICON icon = nullptr;  // for a static showing an icon
};
struct BoxSeen {
    bool found = false;
    bool dismissed = false;  // by the test's action, not by the fallback
    HWND handle = nullptr;
    std::wstring className;
    std::wstring caption;
    LONG style = 0;
    LONG exStyle = 0;
    RECT window{};
    RECT client{};
    HWND owner = nullptr;
    bool ownerEnabled = true;
    std::vector<Child> children;

    const Child* child(std::wstring_view className) const;
    std::wstring text() const;  // of the first static without an icon
    bool errorIcon() const;     // the system's error icon beside the text
};

// Presses a box's default button, OK.
void pressOk(HWND box);

// Watches the boxes of this thread while it lives: a CBT hook records each
// box as it is first activated, so no box waits for a poll. Without an action
// the box is then OK'd at once, as thousands of games want; an action is
// called on the box from its own loop, once that loop has painted what waits.
// Should a box still be up a second later, it is closed and its `dismissed`
// stays false. One watcher at a time.
class BoxWatcher {
public:
    explicit BoxWatcher(std::function<void(HWND box)> dismiss = {});
    ~BoxWatcher();
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    // The last box since the last forget(), and how many of each text came.
    const std::optional<BoxSeen>& last() const { return last_; }
    void forget() { last_.reset(); }
    const std::map<std::wstring, int>& counts() const { return counts_; }
    int total() const { return total_; }

private:
    static LRESULT CALLBACK cbtProc(int code, WPARAM wParam, LPARAM lParam) noexcept;
    static void CALLBACK dismissInLoop(HWND box, UINT, UINT_PTR timer, DWORD) noexcept;
    static void CALLBACK closeLate(HWND box, UINT, UINT_PTR timer, DWORD) noexcept;
    void record(HWND box);

    std::function<void(HWND)> dismiss_;
    HHOOK hook_ = nullptr;
    std::vector<HWND> known_;  // recorded and still there: activated again when a box over them goes
    std::optional<BoxSeen> last_;
    std::map<std::wstring, int> counts_;
    int total_ = 0;
};

// Runs `modal` (which opens a box) under a BoxWatcher with `dismiss` and
// gives the box it opened (the last, should it open several); found is false
// when none came.
BoxSeen watchBox(const std::function<void()>& modal, const std::function<void(HWND box)>& dismiss = {});

// Writes a 24-bit bitmap file; rows given top first, colours as 0xRRGGBB.
void writeBitmap(const std::wstring& path, int width, int height, const std::vector<std::uint32_t>& rgb);

// The folder holding the test program, with its trailing separator.
std::wstring programFolder();

// Pictures of one colour each in the folder cg beside the test program,
// removed at the end.
struct PictureFiles {
    std::vector<std::wstring> paths;
    void add(const std::wstring& name, int width, int height, std::uint32_t rgb);
    ~PictureFiles();
};

}  // namespace window_testing
