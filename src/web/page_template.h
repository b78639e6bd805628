#pragma once
// The page's files that are written by hand, as they go out: the templates
// that hold a few values from the program's tables (index.html, the
// manifest), where each @NAME@ stands for one value, and the style sheet.
// Portable, so that the native tests check it too.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace panyura::web {

struct TemplateValue {
    std::string name;
    std::string text;
};

struct FilledTemplate {
    std::string text;
    std::vector<std::string> unknownNames;  // each @NAME@ that has no value, in order
};

// Returns the template with each @NAME@ (letters, digits, _) replaced by its
// value; any other @ stays as it is. Its comments, <!-- … -->, are for its
// readers and are left out, each with the line break after it.
FilledTemplate fillTemplate(std::string_view source, std::span<const TemplateValue> values);

// Returns the style sheet without its comments, trailing spaces and blank
// lines. Why: they are for its readers, and a third of its compressed size.
std::string styleSheetWithoutComments(std::string_view sheet);

// Returns whether the text stands for itself as HTML text, inside an
// attribute's double quotes and inside a JSON string: the templates do no
// escaping, so a value that would need it is refused instead.
bool needsNoEscaping(std::string_view text);

}  // namespace panyura::web
