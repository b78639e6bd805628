// What the page posts, read back in the game's own terms: each code the page
// knows becomes its value, and a number out of range becomes nothing rather
// than a value the module has no case for.
#include "page_codes.h"

#include <doctest.h>

#include <string>

using namespace panyura;
using web::page::decodeInput;
using web::page::InputType;
using web::page::RawInput;

// Walks the code tables themselves, so a code added to one is tested without a change here. Each
// number must come back as the enum value with that same number.
TEST_CASE("every input type and key the page is given reads back as itself")
{
    for (const web::page::Code& c : web::page::inputTypeCodes) {
        INFO(std::string(c.name));
        // The fields are type, x, y, key, modifier bits and button. 7 and 9 differ so that swapped
        // coordinates would show.
        const auto input = decodeInput({c.value, 7, 9, 0, 0, 0});
        REQUIRE(input);
        CHECK(static_cast<std::int32_t>(input->type) == c.value);
        CHECK(input->x == 7);
        CHECK(input->y == 9);
    }
    for (const web::page::Code& c : web::page::keyCodes) {
        INFO(std::string(c.name));
        const auto input = decodeInput({static_cast<std::int32_t>(InputType::keyDown), 0, 0, c.value, 0, 0});
        REQUIRE(input);
        CHECK(static_cast<std::int32_t>(input->key) == c.value);
    }
}

// Only a bad type makes the whole input unreadable. A bad key turns into Key::other and a bad
// button into an empty one, while the input itself is still read.
TEST_CASE("numbers out of range read as nothing")
{
    struct Case {
        const char* what;
        RawInput raw;
        bool read;
        play::Key key;
        bool button;
    };
    constexpr std::int32_t down = static_cast<std::int32_t>(InputType::keyDown);
    constexpr std::int32_t invoke = static_cast<std::int32_t>(InputType::invoke);
    // The table's size is the first number past the last type only as long as the codes run from 0
    // without gaps. A gap would make this a valid type and break the case.
    constexpr std::int32_t pastLast = static_cast<std::int32_t>(web::page::inputTypeCodes.size());
    // clang-format off
    const Case cases[] = {
        {"a type below the first",   {-1, 0, 0, 1, 0, 0},      false, play::Key::other, false},
        {"a type past the last",     {pastLast, 0, 0, 1, 0, 0}, false, play::Key::other, false},
        {"key 0",                    {down, 0, 0, 0, 0, 0},    true,  play::Key::other, true},
        {"a key past the last",      {down, 0, 0, 9, 0, 0},    true,  play::Key::other, true},
        {"a negative key",           {down, 0, 0, -3, 0, 0},   true,  play::Key::other, true},
        {"the last button",          {invoke, 0, 0, 0, 0, 4},  true,  play::Key::other, true},
        {"a button past the last",   {invoke, 0, 0, 0, 0, 5},  true,  play::Key::other, false},
        {"a negative button",        {invoke, 0, 0, 0, 0, -1}, true,  play::Key::other, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        INFO(c.what);
        const auto input = decodeInput(c.raw);
        // REQUIRE ends the test on a mismatch, so past this line an empty input is an expected
        // one, and skipping its key and button hides nothing.
        REQUIRE(input.has_value() == c.read);
        if (!input) continue;
        CHECK(input->key == c.key);
        CHECK(input->button.has_value() == c.button);
    }
}

TEST_CASE("the modifier bits")
{
    struct Case {
        std::int32_t bits;
        bool shift, ctrl, alt;
    };
    // One bit for each modifier: 1 is Shift, 2 is Ctrl and 4 is Alt. 7 = 1 + 2 + 4 sets all three,
    // and the single bits show that none of them leaks into another.
    const Case cases[] = {{0, false, false, false},
                          {1, true, false, false},
                          {2, false, true, false},
                          {4, false, false, true},
                          {7, true, true, true}};
    for (const Case& c : cases) {
        INFO(c.bits);
        // The bits go in the fifth field, after a valid key code, here 3.
        const auto input = decodeInput({static_cast<std::int32_t>(InputType::keyDown), 0, 0, 3, c.bits, 0});
        REQUIRE(input);
        CHECK(input->modifiers.shift == c.shift);
        CHECK(input->modifiers.ctrl == c.ctrl);
        CHECK(input->modifiers.alt == c.alt);
    }
}
