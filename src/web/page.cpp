#include "page.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

// Each call converts its values and hands them to the page object of page.js,
// which the module's script holds in front of the runtime. A call that waits
// (a fetch, a pause, a box, the next input) is an import of its own, which
// the module's stack is unwound around while the page waits.
// clang-format off
EM_ASYNC_JS(int, panyura_open_file, (const char* address), {
    return await page.openFile(UTF8ToString(address));
});
EM_ASYNC_JS(double, panyura_read_file, (double bytes), {
    return await page.readFile(bytes);
});
EM_ASYNC_JS(void, panyura_pause, (int milliseconds), {
    await new Promise((resolve) => setTimeout(resolve, milliseconds));
});
EM_ASYNC_JS(void, panyura_box, (const char* id, const char* text), {
    await page.box(UTF8ToString(id), UTF8ToString(text));
});
EM_ASYNC_JS(void, panyura_next_input, (std::int32_t* into), {
    HEAP32.set(await page.nextInput(), into >> 2);
});
// clang-format on

namespace panyura::web::page {

// clang-format off
void attachWindow(int clientWidth, int clientHeight, const std::string& buttonIds)
{
    EM_ASM({ page.attachWindow($0, $1, UTF8ToString($2)); }, clientWidth, clientHeight, buttonIds.c_str());
}

bool hasFocus() { return EM_ASM_INT({ return document.hasFocus() ? 1 : 0; }) != 0; }

std::optional<std::uint32_t> seedFromAddress()
{
    const double seed = EM_ASM_DOUBLE({ return page.seed(); });
    if (seed < 0) return std::nullopt;
    return static_cast<std::uint32_t>(seed);
}

void paintPicture(const std::uint8_t* rgba, int width, int height, const std::string& description)
{
    EM_ASM({ page.paintPicture($0, $1, $2, UTF8ToString($3)); }, rgba, width, height, description.c_str());
}

void paintButtons(const ButtonLooks& looks, int focused, bool active)
{
    std::array<std::int32_t, std::tuple_size_v<ButtonLooks>> bits;
    for (std::size_t i = 0; i < looks.size(); ++i)
        bits[i] = (looks[i].visible ? visibleBit : 0) | (looks[i].outlined ? outlinedBit : 0) |
                  (looks[i].pressed ? pressedBit : 0);
    EM_ASM({ page.paintButtons(HEAP32.subarray($0 >> 2, ($0 >> 2) + $1), $2, !!$3); },
           bits.data(), bits.size(), focused, active ? 1 : 0);
}

void announce(const std::string& text)
{
    EM_ASM({ page.announce(UTF8ToString($0)); }, text.c_str());
}

namespace {

// Calls page.<function>(argument) for its text answer, which crosses through
// the module's heap; empty when the heap has no room for it.
std::string pageText(const char* function, const std::string& argument)
{
    char* text = reinterpret_cast<char*>(static_cast<std::intptr_t>(EM_ASM_INT({
        const answer = page[UTF8ToString($0)](UTF8ToString($1));
        const size = lengthBytesUTF8(answer) + 1;
        const text = _malloc(size);
        if (text) stringToUTF8(answer, text, size);
        return text;
    }, function, argument.c_str())));
    std::string answer(text ? text : "");
    std::free(text);
    return answer;
}

}  // namespace

std::string pictureAddress(const std::string& pictureName) { return pageText("pictureAddress", pictureName); }

std::string readableAddress(const std::string& address) { return pageText("readableAddress", address); }
// clang-format on

bool openFile(const std::string& address) { return panyura_open_file(address.c_str()) != 0; }

// Byte counts cross as doubles, which hold every size a file can have here.
std::int64_t readFile(std::uint64_t bytes)
{
    return static_cast<std::int64_t>(panyura_read_file(static_cast<double>(bytes)));
}

void copyFile(std::uint8_t* into, std::uint64_t bytes)
{
    EM_ASM({ page.copyFile($0, $1); }, into, static_cast<double>(bytes));
}

void closeFile()
{
    EM_ASM({ page.closeFile(); });
}

void beep()
{
    EM_ASM({ page.beep(); });
}
void pause(int milliseconds) { panyura_pause(milliseconds); }
void messageBox(const std::string& text) { panyura_box("message", text.c_str()); }
void errorBox(const std::string& text) { panyura_box("error", text.c_str()); }
void end()
{
    EM_ASM({ page.end(); });
}

std::optional<Input> nextInput()
{
    RawInput raw;
    panyura_next_input(raw.data());
    return decodeInput(raw);
}

}  // namespace panyura::web::page
