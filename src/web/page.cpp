#include "page.h"

#include <emscripten.h>

#include <cstdlib>

// Each import forwards to the page object of page.js, which the module's
// script holds in front of the runtime.
// clang-format off
EM_JS(void, panyura_attach_window, (int clientWidth, int clientHeight, const char* fonts, const char* ids), {
    page.attachWindow(clientWidth, clientHeight, UTF8ToString(fonts), UTF8ToString(ids));
});
EM_JS(int, panyura_has_focus, (), { return document.hasFocus() ? 1 : 0; });
EM_JS(double, panyura_seed, (), { return page.seed(); });
EM_JS(void, panyura_paint_picture, (const std::uint8_t* rgba, int width, int height, const char* description), {
    page.paintPicture(rgba, width, height, UTF8ToString(description));
});
EM_JS(void, panyura_paint_buttons, (const int* looks, int focused, int active), {
    page.paintButtons(looks, focused, !!active);
});
EM_JS(void, panyura_stamp, (std::uint8_t* rgba, int width, int height, const char* text, int pixels, int ink,
                            int paper), {
    page.stamp(rgba, width, height, UTF8ToString(text), pixels, ink, paper);
});
EM_JS(char*, panyura_picture_address, (const char* name), {
    var address = page.pictureAddress(UTF8ToString(name));
    var size = lengthBytesUTF8(address) + 1;
    var text = _malloc(size);
    stringToUTF8(address, text, size);
    return text;
});
// The length of the fetched file, kept by the page until taken; -1 on failure.
EM_ASYNC_JS(int, panyura_fetch, (const char* address), {
    return await page.fetchFile(UTF8ToString(address));
});
EM_JS(void, panyura_take_file, (std::uint8_t* into), { page.takeFile(into); });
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

void attachWindow(int clientWidth, int clientHeight, const std::string& fontFamilies, const std::string& buttonIds)
{
    panyura_attach_window(clientWidth, clientHeight, fontFamilies.c_str(), buttonIds.c_str());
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

void stampText(std::uint8_t* rgba, int width, int height, const std::string& text, int pixels, std::uint32_t ink,
               std::uint32_t paper)
{
    panyura_stamp(rgba, width, height, text.c_str(), pixels, static_cast<int>(ink), static_cast<int>(paper));
}

std::string pictureAddress(const std::string& pictureName)
{
    char* text = panyura_picture_address(pictureName.c_str());
    std::string address(text);
    std::free(text);
    return address;
}

std::optional<std::vector<std::uint8_t>> fetchFile(const std::string& address)
{
    const int length = panyura_fetch(address.c_str());
    if (length < 0) return std::nullopt;
    std::vector<std::uint8_t> file(static_cast<std::size_t>(length));
    panyura_take_file(file.data());
    return file;
}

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
