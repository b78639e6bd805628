#pragma once
// The calls the platform layer makes into the page, each defined in the
// page's imports (imports.js). Texts cross as UTF-8; the numbers that cross
// are those of page_codes.h. Below them, the few conversions that the module
// needs on its side. The imports throw no C++ exception: declared noexcept,
// they are called directly, not through the runtime's exception wrappers.
#include "page_codes.h"
#include "play.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

extern "C" {

// Takes over the window that the page shows from the start: its client
// area's size, the buttons' ids in tab order, separated by spaces.
void panyura_attach_window(int clientWidth, int clientHeight, const char* buttonIds) noexcept;
// Returns 1 when the page has the focus now.
int panyura_has_focus() noexcept;
// Returns the seed given as ?seed=N in the page's address, or -1.
double panyura_seed() noexcept;

// The picture box: RGBA pixels, top row first, of a picture of its own size.
void panyura_paint_picture(const std::uint8_t* rgba, int width, int height, const char* description) noexcept;
// One look per button in tab order, as bits of page::LookBit; `focused` is a
// tab index or -1.
void panyura_paint_buttons(const std::int32_t* looks, int count, int focused, int active) noexcept;
// Tells a screen reader, politely, what the picture now shows.
void panyura_announce(const char* text) noexcept;

// Returns the address of a picture file as a person reads it, its path
// decoded so that a folder named in Japanese reads as Japanese: a text in
// the module's memory, which the caller frees (0 when there is no room).
char* panyura_readable_address(const char* pictureName) noexcept;

// A showing's read of a picture file, from the page's memory or store, or
// fresh from the server, whose body is read only as far as asked: the rest
// of it is never downloaded. One file is open at a time. Byte counts cross
// as doubles, which hold every size a file can have here.
// Opens the file and copies its first bytes into `head`, as many as
// `capacity` and the file have: returns how many, or -1 on any failure.
double panyura_open_picture(const char* pictureName, std::uint8_t* head, double capacity) noexcept;
// Reads on until `capacity` bytes of the file are at hand or it ends, copies
// them into `into` and ends the read: returns how many, or -1 when the body
// fails.
double panyura_read_picture(std::uint8_t* into, double capacity) noexcept;
// Ends a read that the module gives up; `refused` when the reader refused
// the picture, so that a stored copy of it is fetched afresh.
void panyura_close_picture(int refused) noexcept;

void panyura_beep() noexcept;
void panyura_pause(int milliseconds) noexcept;
// Shows the modal box `message` or `error`; returns when it is dismissed.
void panyura_box(const char* id, const char* text) noexcept;
// The program has ended: the window goes from the page.
void panyura_end() noexcept;
// Waits for the next input and writes it, in the order it came. Says the
// page is idle while it waits with nothing to do.
void panyura_next_input(std::int32_t* into) noexcept;
}

namespace panyura::web::page {

std::optional<std::uint32_t> seedFromAddress();

struct ButtonLook {
    bool visible = false;
    bool outlined = false;
    bool pressed = false;
};
using ButtonLooks = std::array<ButtonLook, play::allButtons.size()>;
void paintButtons(const ButtonLooks& looks, int focused, bool active);

// The text of one of the page's calls that answer with one; empty when the
// module had no room for it.
std::string takeText(char* text);

// The next input; empty for one the module does not know.
std::optional<Input> nextInput();

}  // namespace panyura::web::page
