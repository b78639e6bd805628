#pragma once
// An error that carries the exact text the user sees for it, whatever part of
// the program raised it: the error box shows text() (with its full stop rule).
#include <stdexcept>
#include <string>
#include <utility>

namespace panyura::text {

class UserError : public std::runtime_error {
public:
    UserError(std::wstring text, const char* what) : std::runtime_error(what), text_(std::move(text)) {}
    // Before the error box's full stop is added.
    const std::wstring& text() const noexcept { return text_; }

private:
    std::wstring text_;
};

}  // namespace panyura::text
