#pragma once
// An error carrying the exact text the user sees for it, from whatever part of
// the program raised it. The error box shows text() with the full stop rule.
#include <exception>
#include <string>
#include <utility>

namespace panyura::text {

// Why not std::runtime_error: its message is a string of the library's old
// ABI, whose code (with what it drags in) is a third of the Windows program.
class UserError : public std::exception {
public:
    // `what` names the kind of error for code that only knows std::exception;
    // it must outlive the error (a literal).
    UserError(std::wstring text, const char* what) : text_(std::move(text)), what_(what) {}
    const char* what() const noexcept override { return what_; }
    // Returns the text without the error box's full stop.
    const std::wstring& text() const noexcept { return text_; }

private:
    std::wstring text_;
    const char* what_;
};

}  // namespace panyura::text
