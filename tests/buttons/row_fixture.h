#pragma once
// The test fixture of the button row: a small parent window that holds the
// real PushButtonRow and, when asked to, plays the real PlayCycle on its
// clicks, with draws from a script. It passes its messages to the row first,
// carries out the scene's button changes, pauses and message box, draws no
// picture, and records what reaches it.
#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "play.h"
#include "push_button_row.h"
#include "win32_handles.h"
#include "window.h"

namespace buttons_test {

// Tab indexes, which are also the ids' offsets from firstButtonId.
enum Tab : int { start_b = 0, sikaru_b = 1, yameru_b = 2, yasa_b = 3, re_b = 4 };
inline constexpr int buttonCount = static_cast<int>(panyura::play::allButtons.size());

// A button placed and captioned otherwise than the game's, for the looks.
struct ButtonSpec {
    int tab;
    RECT rect;  // client coordinates of the parent
    std::wstring caption;
    bool visible;
};

// Draws as a script gives them; once the script is used up every draw is 1:
// a scolding without a message, and no farewell.
class ScriptedDraws final : public panyura::play::RandomSource {
public:
    std::deque<int> script;

    void seed(std::uint32_t) override {}
    int draw(int n) override;
};

class RowFixture : public panyura::window::base::Window<RowFixture>, public panyura::play::Scene {
public:
    // Creates, shows and activates the window, client 301 x 355 at `where`,
    // with the row as the game starts (play::buttonDefinitions, start_b
    // visible), and runs FormCreate.
    explicit RowFixture(POINT where = {20, 20});
    // The same with the row's buttons as `buttons` says; those it leaves out are hidden.
    explicit RowFixture(const std::vector<ButtonSpec>& buttons, POINT where = {20, 20});
    ~RowFixture() override;

    HWND hwnd() const { return handle(); }
    panyura::window::buttons::PushButtonRow& row() { return *row_; }
    const panyura::window::buttons::PushButtonRow& row() const { return *row_; }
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

    // Each click runs its button's handler in the game's play cycle.
    bool playsGame = false;
    ScriptedDraws draws;
    bool picturesFail = false;            // every picture fails to load: a handler stops there
    std::function<void()> duringArrival;  // called inside start_b's handler, at its first pause
    std::function<void()> whileBoxIsUp;   // called from a timer while the message box is up
    bool boxTimedOut = false;             // the box had to be closed by the fallback

    // The scene operations, on this window and its row.
    void showPicture(std::wstring_view pictureName) override;
    void stamp(std::wstring_view, int) override {}
    void show(panyura::play::Button b) override;
    void hide(panyura::play::Button b) override;
    void repaintNow() override;
    void pause(int milliseconds) override;
    void beep() override {}
    void message(std::wstring_view text) override;
    void close() override {}

private:
    friend class panyura::window::base::Window<RowFixture>;
    static constexpr wchar_t className[] = L"ButtonsRowFixture";
    static void describeClass(WNDCLASSEXW& windowClass);
    LRESULT handleMessage(UINT, WPARAM, LPARAM);
    void onClick(panyura::play::Button b);

    panyura::win32::Font font_;
    std::optional<panyura::window::buttons::PushButtonRow> row_;
    panyura::play::PlayCycle cycle_{*this, draws};
    bool arrivalHookPending_ = false;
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
