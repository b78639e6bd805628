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
// area's size, the buttons' ids in tab order.
void attachWindow(int clientWidth, int clientHeight, const std::string& buttonIds);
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
// Tells a screen reader, politely, what the picture now shows.
void announce(const std::string& text);

// The absolute address of a picture file, relative to the page.
std::string pictureAddress(const std::string& pictureName);
// The address as a person reads it: its path decoded, so that a folder named
// in Japanese reads as Japanese.
std::string readableAddress(const std::string& address);

// A file fetched fresh from the server, its body read only as far as asked:
// the rest of it is never downloaded. One file is open at a time.
// Opens the file, waiting for the server's answer; false on any failure.
bool openFile(const std::string& address);
// Reads the body until `bytes` of it are at hand or it ends, and gives how
// many are at hand, at most `bytes`; -1 when the body fails.
std::int64_t readFile(std::uint64_t bytes);
// Copies the first `bytes` at hand (at most what readFile gave).
void copyFile(std::uint8_t* into, std::uint64_t bytes);
// Stops reading the body, which is not downloaded further.
void closeFile();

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
