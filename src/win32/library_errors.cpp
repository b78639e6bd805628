// The standard library's throw helpers that the program's vectors and strings
// call when a size is impossible or memory runs out. Linked into the exe
// only, in place of the library's own.
//
// Why: the library defines them in one object together with every other
// error it throws, whose std::logic_error keeps its message in the library's
// old string ABI; that one object brings both string classes and
// std::random_device, about 80 KB of a 220 KB exe. These throw the same
// messages: the error box shows what() for any std::exception. Should the
// program come to call another of the library's helpers (at(), substr()),
// that object is linked again and the link fails on these names defined
// twice: define that helper here too.
#include <bits/functexcept.h>

#include <exception>
#include <new>

namespace {

class LibraryError final : public std::exception {
public:
    // The library passes a literal.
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
