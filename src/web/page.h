#pragma once
// The page's side of the browser version: the calls the platform layer makes
// into the page. page.cpp converts the values and hands them to the page
// object of page.js, which carries each call out. Texts cross as UTF-8; the
// numbers that cross are those of page_codes.h.
#include "page_codes.h"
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
void stamp(std::uint8_t* rgba, int width, int height, const std::string& text, int pixels, std::uint32_t ink,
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

// Waits for the next input, in the order it came; empty for one the module
// does not know. Says the page is idle while it waits with nothing to do.
std::optional<Input> nextInput();

}  // namespace panyura::web::page
