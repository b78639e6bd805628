#pragma once
// A stand-in for the main window, doing for its buttons what the real one
// does: it holds a PushButtonRow, passes its messages to the row first, shows
// and hides buttons through it, and, when asked to, plays the game's button
// changes on each click. It records what reaches it.
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "push_button_row.h"
#include "win32_handles.h"
#include "window.h"

namespace buttons_test {

// Tab indexes, which are also the ids' offsets from firstButtonId.
enum Tab : int { start_b = 0, sikaru_b = 1, yameru_b = 2, yasa_b = 3, re_b = 4 };
inline constexpr int buttonCount = static_cast<int>(panyura::play::allButtons.size());

// How one of the row's buttons looks in a form: place, caption, visibility.
struct ButtonSpec {
    int tab;
    RECT rect;  // client coordinates of the parent
    std::wstring caption;
    bool visible;
};

// The game's row: start_b, sikaru_b, yasa_b, yameru_b, re_b in stacking order.
std::vector<ButtonSpec> gameRow();

class TestForm : public panyura::window::Window<TestForm> {
public:
    // Creates, shows and activates the window, client 301 x 355 at `where`,
    // with the row's buttons as `buttons` says; those it leaves out are hidden.
    explicit TestForm(std::vector<ButtonSpec> buttons = gameRow(), POINT where = {20, 20});
    ~TestForm();

    HWND hwnd() const { return handle(); }
    panyura::window::PushButtonRow& row() { return *row_; }
    const panyura::window::PushButtonRow& row() const { return *row_; }
    HWND button(int tab) const { return row_->button(panyura::play::allButtons[static_cast<std::size_t>(tab)]); }
    HFONT font() const { return font_.get(); }

    // Makes exactly these buttons visible, hiding as the real window does.
    void showOnly(const std::vector<int>& tabs);
    void hide(int tab);
    void show(int tab);
    // Moves a button and gives it another caption.
    void reshape(int tab, RECT rect, const std::wstring& caption);
    // The centre of a button, or a point of its row, in screen coordinates.
    POINT screenPoint(int clientX, int clientY) const;
    POINT centreOf(int tab) const;

    // What reached the window.
    std::vector<int> clicks;                // tab index per BN_CLICKED
    std::vector<int> doubleClicks;          // tab index per BN_DOUBLECLICKED (should stay empty)
    std::vector<WPARAM> sysCommands;        // SC_KEYMENU, SC_CLOSE ... (swallowed, never carried out)
    std::vector<WPARAM> buttonSysCommands;  // those a button sent itself (should stay empty)

    // The game's button changes on every click.
    bool playsGame = false;
    bool scoldFails = false;              // sikaru_b's handler stops before changing buttons
    bool scoldMessage = false;            // sikaru_b's handler ends in a modal box
    std::function<void()> duringArrival;  // called inside start_b's handler, before its pauses
    std::function<void()> whileBoxIsUp;   // called from a timer while the scold box is up
    bool boxTimedOut = false;             // the box had to be closed by the fallback

private:
    friend class panyura::window::Window<TestForm>;
    static constexpr wchar_t className[] = L"ButtonsTestForm";
    static void describeClass(WNDCLASSEXW& windowClass);
    LRESULT handleMessage(UINT, WPARAM, LPARAM);
    void onClick(int tab);
    void play(int tab);

    panyura::win32::Font font_;
    std::optional<panyura::window::PushButtonRow> row_;
};

// A second top-level window, to take the activation away from a form.
class OtherWindow {
public:
    OtherWindow();
    ~OtherWindow();
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;
    HWND hwnd() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

// Brings a window to the foreground and waits until it is active.
bool activate(HWND window);

// Handles messages for at least `milliseconds`.
void pump(int milliseconds = 60);

// Real input through SendInput. Keys: each chord presses its keys in order
// and releases them in reverse.
void keyDown(WORD key);
void keyUp(WORD key);
void pressKeys(std::initializer_list<WORD> chord);
void mouseDown(POINT screen);
void mouseUp(POINT screen);
void click(POINT screen);
// Two presses and releases in one go, well within the double-click time.
void doubleClick(POINT screen);

}  // namespace buttons_test
