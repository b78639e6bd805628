#pragma once
// What the error box says: the full stop rule, and the texts of the errors
// that carry none of their own.
#include <string>
#include <string_view>

namespace panyura::text {

// Shown for an error that carries no text of its own.
inline constexpr std::wstring_view unknownErrorText = L"不明なエラーが発生しました";

// Why stored with its full stop: showing it then needs no memory, not even to
// build the error's text.
inline constexpr const wchar_t* outOfMemoryErrorText = L"メモリが足りません.";

// Returns the text as the error box shows it: with a full stop appended when
// the text is not empty and its last character has a higher code than '.'.
std::wstring withFullStop(std::wstring_view text);

// Returns the error box's text, full stop included, for the exception being
// handled: the text a UserError carries, outOfMemoryErrorText for
// std::bad_alloc, the message of any other standard exception, or
// unknownErrorText. Call it only from a catch block. Throws only when there
// is no memory for the text.
std::wstring errorBoxText();

}  // namespace panyura::text
