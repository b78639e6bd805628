#pragma once
// The main window: the picture box `cg` above one row of five buttons. It
// carries out the scene operations of the play cycle on Win32 and dispatches
// the buttons' clicks to it.
#include "accessible_picture.h"
#include "layout.h"
#include "picture_box.h"
#include "play.h"
#include "push_button_row.h"
#include "win32_handles.h"
#include "window.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace panyura::window {

class TForm1 final : public base::Window<TForm1>, public play::Scene {
public:
    // Creates the window (not yet shown), owned by `owner`, with its controls
    // and the start picture, then runs FormCreate, which seeds `random` from
    // the clock. The game's draws come from `random`, which must outlive the
    // window. Throws Win32Error when the window or a control cannot be created.
    TForm1(HINSTANCE instance, HWND owner, play::RandomSource& random);
    ~TForm1() override;

    // Returns the button's window, making the buttons not yet made first (they
    // are made after the first paint). Throws Win32Error when the system cannot create one.
    HWND button(play::Button b);
    const FormLayout& layout() const { return layout_; }
    const std::wstring& fontFace() const { return fontFace_; }
    HFONT buttonFont() const { return buttonFont_.get(); }

    // Makes every pause return at once, for tests that play thousands of games
    // in one process. The program never calls it.
    void skipPauses(bool skip) { skipPauses_ = skip; }

    // Runs the handler of a click on a visible button, as the row names it, and
    // shows any error that ends it in the error box. Drops a click that comes
    // while a handler runs, in one of its boxes.
    void dispatchClick(play::Button b);

    void showPicture(std::wstring_view pictureName) override;
    void stamp(std::wstring_view text, int points) override;
    void show(play::Button b) override;
    void hide(play::Button b) override;
    void repaintNow() override;
    void pause(int milliseconds) override;
    void beep() override;
    void message(std::wstring_view text) override;
    void close() override;

private:
    friend class base::Window<TForm1>;
    static constexpr wchar_t className[] = L"TForm1";
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void createAllButtons();
    void onPaint();
    void paint(HDC dc);

    std::wstring fontFace_;
    int dpi_ = designedDpi;
    win32::Font formFont_;
    FormLayout layout_;
    win32::Font buttonFont_;
    std::optional<buttons::PushButtonRow> buttons_;
    bitmaps::PictureBox picture_;
    // Begun at the first pause of a handler, ended when dispatchClick's handler returns or throws.
    std::optional<win32::FineTimerPeriod> finePauses_;
    bool skipPauses_ = false;
    bool handlerRunning_ = false;
    // After the first paint, the owner sets the icon and the hidden buttons are made.
    bool painted_ = false;
    // Set once the window is whole. Why: a window destroyed while it is being
    // made never ran the event loop, and the quit it would post would end the
    // loop of the error box that reports why, before anyone could read it.
    bool endsEventLoop_ = false;
    // The picture as screen readers see it, from creation to WM_DESTROY.
    std::optional<AccessiblePicture> accessiblePicture_;
    play::PlayCycle cycle_;
};

}  // namespace panyura::window
