// Defines the standard library's throw helpers that vectors and strings call
// when a size is impossible or memory runs out. Linked into the exe only, in
// place of the library's own.
//
// Why: the library defines them in one object with every other error it
// throws. Its std::logic_error keeps the message in the library's old string
// ABI, so that object brings both string classes and std::random_device:
// about 80 KB of a 220 KB exe. These throw the same messages, and the error
// box shows what() for any std::exception. If the program comes to call
// another helper (at(), substr()), that object is linked again and the link
// fails on these names defined twice: then define that helper here too.
#include <bits/functexcept.h>

#include <exception>
#include <new>

namespace {

class LibraryError final : public std::exception {
public:
    // Why a pointer will do: the library passes a literal.
    explicit LibraryError(const char* what) noexcept : what_(what) {}
    const char* what() const noexcept override { return what_; }

private:
    const char* what_;
};

}  // namespace

namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_length_error(const char* what) { throw LibraryError(what); }
void __throw_logic_error(const char* what) { throw LibraryError(what); }

}  // namespace std
