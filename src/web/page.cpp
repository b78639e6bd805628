#include "page.h"

#include <emscripten.h>

#include <cstdlib>

// Each import forwards to the page object of page.js, which the module's
// script holds in front of the runtime.
// clang-format off
EM_JS(void, panyura_attach_window, (int clientWidth, int clientHeight, const char* ids), {
    page.attachWindow(clientWidth, clientHeight, UTF8ToString(ids));
});
EM_JS(int, panyura_has_focus, (), { return document.hasFocus() ? 1 : 0; });
EM_JS(double, panyura_seed, (), { return page.seed(); });
EM_JS(void, panyura_paint_picture, (const std::uint8_t* rgba, int width, int height, const char* description), {
    page.paintPicture(rgba, width, height, UTF8ToString(description));
});
EM_JS(void, panyura_paint_buttons, (const int* looks, int focused, int active), {
    page.paintButtons(looks, focused, !!active);
});
EM_JS(char*, panyura_picture_address, (const char* name), {
    var address = page.pictureAddress(UTF8ToString(name));
    var size = lengthBytesUTF8(address) + 1;
    var text = _malloc(size);
    if (text) stringToUTF8(address, text, size);
    return text;
});
EM_JS(char*, panyura_readable_address, (const char* address), {
    var readable = page.readableAddress(UTF8ToString(address));
    var size = lengthBytesUTF8(readable) + 1;
    var text = _malloc(size);
    if (text) stringToUTF8(readable, text, size);
    return text;
});
EM_ASYNC_JS(int, panyura_open_file, (const char* address), {
    return await page.openFile(UTF8ToString(address));
});
EM_ASYNC_JS(double, panyura_read_file, (double bytes), { return await page.readFile(bytes); });
EM_JS(void, panyura_copy_file, (std::uint8_t* into, double bytes), { page.copyFile(into, bytes); });
EM_JS(void, panyura_close_file, (), { page.closeFile(); });
EM_JS(void, panyura_beep, (), { page.beep(); });
EM_ASYNC_JS(void, panyura_pause, (int milliseconds), {
    await new Promise(function(resolve) { setTimeout(resolve, milliseconds); });
});
EM_ASYNC_JS(void, panyura_message_box, (const char* text), {
    await page.box('message', UTF8ToString(text));
});
EM_ASYNC_JS(void, panyura_error_box, (const char* text), {
    await page.box('error', UTF8ToString(text));
});
EM_JS(void, panyura_end, (), { page.end(); });
EM_ASYNC_JS(void, panyura_next_input, (std::int32_t* into), {
    var input = await page.nextInput();
    HEAP32.set(input, into >> 2);
});
// clang-format on

namespace panyura::web::page {

void attachWindow(int clientWidth, int clientHeight, const std::string& buttonIds)
{
    panyura_attach_window(clientWidth, clientHeight, buttonIds.c_str());
}

bool hasFocus() { return panyura_has_focus() != 0; }

std::optional<std::uint32_t> seedFromAddress()
{
    const double seed = panyura_seed();
    if (seed < 0) return std::nullopt;
    return static_cast<std::uint32_t>(seed);
}

void paintPicture(const std::uint8_t* rgba, int width, int height, const std::string& description)
{
    panyura_paint_picture(rgba, width, height, description.c_str());
}

void paintButtons(const ButtonLooks& looks, int focused, bool active)
{
    std::array<int, std::tuple_size_v<ButtonLooks>> flags;
    for (std::size_t i = 0; i < looks.size(); ++i)
        flags[i] = (looks[i].visible ? 1 : 0) | (looks[i].outlined ? 2 : 0) | (looks[i].pressed ? 4 : 0);
    panyura_paint_buttons(flags.data(), focused, active ? 1 : 0);
}

std::string pictureAddress(const std::string& pictureName)
{
    char* text = panyura_picture_address(pictureName.c_str());
    std::string address(text ? text : "");
    std::free(text);
    return address;
}

std::string readableAddress(const std::string& address)
{
    char* text = panyura_readable_address(address.c_str());
    std::string readable(text ? text : "");
    std::free(text);
    return readable;
}

bool openFile(const std::string& address) { return panyura_open_file(address.c_str()) != 0; }

// Byte counts cross as doubles, which hold every size a file can have here.
std::int64_t readFile(std::uint64_t bytes)
{
    return static_cast<std::int64_t>(panyura_read_file(static_cast<double>(bytes)));
}

void copyFile(std::uint8_t* into, std::uint64_t bytes) { panyura_copy_file(into, static_cast<double>(bytes)); }
void closeFile() { panyura_close_file(); }

void beep() { panyura_beep(); }
void pause(int milliseconds) { panyura_pause(milliseconds); }
void messageBox(const std::string& text) { panyura_message_box(text.c_str()); }
void errorBox(const std::string& text) { panyura_error_box(text.c_str()); }
void end() { panyura_end(); }

Input nextInput()
{
    Input input;
    static_assert(sizeof(Input) == 6 * sizeof(std::int32_t));
    panyura_next_input(reinterpret_cast<std::int32_t*>(&input));
    return input;
}

}  // namespace panyura::web::page
