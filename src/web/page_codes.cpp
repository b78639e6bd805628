/*
 * Turns the page's six raw numbers into a typed Input, checking type, key and button before each
 * cast to its enum.
 */
#include "page_codes.h"

namespace panyura::web::page {

std::optional<Input> decodeInput(const RawInput& raw)
{
    const auto [type, x, y, key, modifiers, button] = raw;
    // The table lists every type at its own value, so its size bounds them: 9 (close) passes, 10
    // gives nothing.
    if (type < 0 || type >= static_cast<std::int32_t>(inputTypeCodes.size())) return std::nullopt;
    Input input;
    input.type = static_cast<InputType>(type);
    input.x = x;
    input.y = y;
    for (const Code& c : keyCodes)
        if (c.value == key) input.key = static_cast<play::Key>(key);
    // Bits combine, so 5 means shift and alt; other bits are ignored.
    input.modifiers = {(modifiers & shiftBit) != 0, (modifiers & ctrlBit) != 0, (modifiers & altBit) != 0};
    if (button >= 0 && button < static_cast<std::int32_t>(play::allButtons.size()))
        input.button = static_cast<play::Button>(button);
    return input;
}

}  // namespace panyura::web::page
