#pragma once
// The page's side of the browser version (page.js): the calls the platform
// layer makes into the page. Texts cross as UTF-8.
#include "play.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace panyura::web::page {

// Takes over the window that the page shows from the start: its client
// area's size, the fonts of the stamp, the buttons' ids in tab order.
void attachWindow(int clientWidth, int clientHeight, const std::string& fontFamilies, const std::string& buttonIds);
// Whether the page has the focus now.
bool hasFocus();
// The seed given as ?seed=N in the page's address, if any.
std::optional<std::uint32_t> seedFromAddress();

// The picture box: RGBA pixels, top row first, of a picture of its own size.
void paintPicture(const std::uint8_t* rgba, int width, int height, const std::string& description);
struct ButtonLook {
    bool visible = false;
    bool outlined = false;
    bool pressed = false;
};
// In tab order; `focused` is a tab index or -1.
using ButtonLooks = std::array<ButtonLook, play::allButtons.size()>;
void paintButtons(const ButtonLooks& looks, int focused, bool active);

// Draws the text into the RGBA pixels at the top-left corner, in `ink` on an
// opaque box of `paper` the size of the text (colours as 0xRRGGBB).
void stampText(std::uint8_t* rgba, int width, int height, const std::string& text, int pixels, std::uint32_t ink,
               std::uint32_t paper);

// The absolute address of a picture file, relative to the page.
std::string pictureAddress(const std::string& pictureName);
// Fetches the file fresh, waiting for it. Empty on any failure.
std::optional<std::vector<std::uint8_t>> fetchFile(const std::string& address);

void beep();
void pause(int milliseconds);
// Modal boxes: each returns when the user dismisses it.
void messageBox(const std::string& text);
void errorBox(const std::string& text);
// The program has ended: the window goes from the page.
void end();

// One piece of input, in the order it came.
struct Input {
    enum Type : std::int32_t {
        pointerDown,
        pointerMove,
        pointerUp,
        pointerCancel,
        keyDown,
        keyUp,
        activate,
        deactivate,
        invoke,
        close
    };
    std::int32_t type = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t key = 0;        // play::Key
    std::int32_t modifiers = 0;  // 1 Shift, 2 Ctrl, 4 Alt
    std::int32_t button = 0;     // tab index, for invoke
};
// Waits for the next input. Says the page is idle while it waits with nothing to do.
Input nextInput();

}  // namespace panyura::web::page
