#pragma once
// Lists of clicks and commands in failure messages.
#include <doctest.h>

#include <string>
#include <vector>

namespace doctest {
template <typename T>
struct StringMaker<std::vector<T>> {
    static String convert(const std::vector<T>& values)
    {
        std::string text = "{";
        for (const T& v : values) text += (text.size() > 1 ? ", " : "") + std::to_string(v);
        return (text + "}").c_str();
    }
};
}  // namespace doctest
