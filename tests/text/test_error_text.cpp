// What the error box says: the full stop rule and the text of each kind of error.
#include "error_text.h"
#include "user_error.h"

#include <doctest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

using namespace panyura;

// The cases fit a comparison of the last character with '.' (0x2E): one that sorts after it gets a
// stop, as '7' (0x37) does, while a line feed (0x0A) leaves the text as it is. The ideographic
// stop is U+3002, so it gets a second one. An empty text has no last character and stays empty.
TEST_CASE("the error box's full stop")
{
    const struct {
        const wchar_t* text;
        const wchar_t* shown;
    } cases[] = {
        {L"", L""},
        {L"ﾌｧｲﾙ C:\\a\\\\cg\\1.bmp は開けません", L"ﾌｧｲﾙ C:\\a\\\\cg\\1.bmp は開けません."},
        {L"ｽﾄﾘｰﾑからの読み込みｴﾗｰ", L"ｽﾄﾘｰﾑからの読み込みｴﾗｰ."},
        {L"ends with a stop.", L"ends with a stop."},
        {L"ends with a hyphen-", L"ends with a hyphen-"},  // '-' comes before '.'
        {L"ends with a slash/", L"ends with a slash/."},   // '/' comes after '.'
        {L"ends with a digit 7", L"ends with a digit 7."},
        {L"line\r\n", L"line\r\n"},
        {L"ｴﾗｰ。", L"ｴﾗｰ。."},
    };
    for (const auto& c : cases) {
        CAPTURE(std::wstring(c.text).size());
        CHECK(text::withFullStop(c.text) == c.shown);
    }
}

TEST_CASE("the error box's text for each kind of error")
{
    // The wide text and the narrow message differ on purpose: a box text built from what() would
    // read "derived" and fail the case.
    struct Derived : text::UserError {
        Derived() : UserError(L"ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です", "derived") {}
    };
    const struct {
        const char* what;
        // A callable that throws, not a stored exception, so that each error keeps its own type
        // and even an int fits the table.
        std::function<void()> fail;
        const wchar_t* shown;
    } cases[] = {
        {"a user's text", [] { throw text::UserError(L"ｽﾄﾘｰﾑからの読み込みｴﾗｰ", "read"); }, L"ｽﾄﾘｰﾑからの読み込みｴﾗｰ."},
        {"a derived error, by its text and not its message", [] { throw Derived(); }, L"ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です."},
        {"an empty user's text", [] { throw text::UserError(L"", "empty"); }, L""},
        {"out of memory", [] { throw std::bad_alloc(); }, L"メモリが足りません."},
        {"another standard error, by its message", [] { throw std::runtime_error("disk on fire"); }, L"disk on fire."},
        {"anything else", [] { throw 42; }, L"不明なエラーが発生しました."},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        std::wstring shown;
        try {
            c.fail();
        } catch (...) {
            // Takes no argument, so it has only the exception being handled to go by and must be
            // called inside the handler.
            shown = text::errorBoxText();
        }
        CHECK(shown == c.shown);
    }
}
