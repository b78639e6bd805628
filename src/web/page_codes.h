#pragma once
// How the module and the page's script number what crosses between them: the
// kinds of input, the keys, the modifier bits and the bits of a button's look.
// They are defined here only; page_maker writes these tables into the page's
// script as the object `codes`, which names every one of them. Portable, so
// that the page maker and the native tests use them too.
#include "button_policy.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace panyura::web::page {

enum class InputType : std::int32_t {
    pointerDown,
    pointerMove,
    pointerUp,
    pointerCancel,
    keyDown,
    keyUp,
    activate,
    deactivate,
    invoke,
    focusMoved,
    close,
};

enum ModifierBit : std::int32_t { shiftBit = 1, ctrlBit = 2, altBit = 4 };

enum LookBit : std::int32_t { visibleBit = 1, outlinedBit = 2, pressedBit = 4 };

// A code and the name the page's script knows it by.
struct Code {
    std::string_view name;
    std::int32_t value;
};

constexpr Code code(std::string_view name, InputType type) { return {name, static_cast<std::int32_t>(type)}; }
constexpr Code code(std::string_view name, play::Key key) { return {name, static_cast<std::int32_t>(key)}; }

// clang-format off
inline constexpr std::array inputTypeCodes{
    code("pointerDown", InputType::pointerDown),
    code("pointerMove", InputType::pointerMove),
    code("pointerUp", InputType::pointerUp),
    code("pointerCancel", InputType::pointerCancel),
    code("keyDown", InputType::keyDown),
    code("keyUp", InputType::keyUp),
    code("activate", InputType::activate),
    code("deactivate", InputType::deactivate),
    code("invoke", InputType::invoke),
    code("focusMoved", InputType::focusMoved),
    code("close", InputType::close),
};

// The keys the row acts on, by their KeyboardEvent.key names; the page passes
// no other key.
inline constexpr std::array keyCodes{
    code("Enter", play::Key::enter),
    code(" ", play::Key::space),
    code("Tab", play::Key::tab),
    code("ArrowLeft", play::Key::left),
    code("ArrowUp", play::Key::up),
    code("ArrowRight", play::Key::right),
    code("ArrowDown", play::Key::down),
    code("Escape", play::Key::escape),
};

inline constexpr std::array modifierCodes{Code{"shift", shiftBit}, Code{"ctrl", ctrlBit}, Code{"alt", altBit}};

inline constexpr std::array lookCodes{Code{"visible", visibleBit}, Code{"outlined", outlinedBit},
                                      Code{"pressed", pressedBit}};
// clang-format on

// Every input type is listed, in its own place.
static_assert([] {
    for (std::size_t i = 0; i < inputTypeCodes.size(); ++i)
        if (inputTypeCodes[i].value != static_cast<std::int32_t>(i)) return false;
    return inputTypeCodes.size() == static_cast<std::size_t>(InputType::close) + 1;
}());
// Every key but `other` is listed once.
static_assert([] {
    for (auto k = static_cast<std::int32_t>(play::Key::enter); k <= static_cast<std::int32_t>(play::Key::escape); ++k) {
        int times = 0;
        for (const Code& c : keyCodes) times += c.value == k ? 1 : 0;
        if (times != 1) return false;
    }
    return keyCodes.size() == static_cast<std::size_t>(play::Key::escape);
}());

// One piece of input as the page posts it: six numbers, in this order.
using RawInput = std::array<std::int32_t, 6>;

// The same, in the game's own terms.
struct Input {
    InputType type = InputType::activate;
    int x = 0;
    int y = 0;
    play::Key key = play::Key::other;
    play::Modifiers modifiers;
    std::optional<play::Button> button;  // for invoke and focusMoved (none: the window)
};

// Reads what the page posted. A number out of range reads as nothing: an
// unknown type as none at all, an unknown key as `other`, an unknown button
// as no button.
std::optional<Input> decodeInput(const RawInput& raw);

}  // namespace panyura::web::page
