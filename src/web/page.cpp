/*
 * Converts between the module's own types and the plain numbers and C strings of the page's
 * imports, keeping no state between calls.
 */
#include "page.h"

#include <cstdlib>

namespace panyura::web::page {

std::optional<std::uint32_t> seedFromAddress()
{
    // A double holds every 32-bit seed exactly and still has room for -1, no seed.
    const double seed = panyura_seed();
    if (seed < 0) return std::nullopt;
    return static_cast<std::uint32_t>(seed);
}

void paintButtons(const ButtonLooks& looks, int focused, bool active)
{
    std::array<std::int32_t, std::tuple_size_v<ButtonLooks>> bits;
    // Visible and outlined but not pressed packs to 1 | 2 = 3.
    for (std::size_t i = 0; i < looks.size(); ++i)
        bits[i] = (looks[i].visible ? visibleBit : 0) | (looks[i].outlined ? outlinedBit : 0) |
                  (looks[i].pressed ? pressedBit : 0);
    panyura_paint_buttons(bits.data(), static_cast<int>(bits.size()), focused, active ? 1 : 0);
}

std::string takeText(char* text)
{
    std::string answer(text ? text : "");
    // Freed only after the copy; free ignores the null of a failed call.
    std::free(text);
    return answer;
}

std::optional<Input> nextInput()
{
    RawInput raw;
    panyura_next_input(raw.data());
    return decodeInput(raw);
}

}  // namespace panyura::web::page
