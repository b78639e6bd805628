/*
 * Fills @NAME@ marks from a list of values and tidies style sheets. Both jobs drop comments first,
 * so a mark inside a comment is neither filled nor reported as unknown. Values go in as they are:
 * fillTemplate does not call needsNoEscaping itself.
 */
#include "page_template.h"

#include <algorithm>

namespace panyura::web {

namespace {

bool isNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Returns the text without its comments, each with the line break after it
// where asked. A comment left open stays, for the browser to read as it would.
std::string withoutComments(std::string_view text, std::string_view open, std::string_view close, bool withLineBreak)
{
    std::string out;
    std::size_t at = 0;
    for (std::size_t start; (start = text.find(open, at)) != std::string_view::npos;) {
        const std::size_t end = text.find(close, start + open.size());
        if (end == std::string_view::npos) break;
        out += text.substr(at, start - at);
        at = end + close.size();
        if (withLineBreak && at < text.size() && text[at] == '\n') ++at;
    }
    return out += text.substr(at);
}

}  // namespace

FilledTemplate fillTemplate(std::string_view withComments, std::span<const TemplateValue> values)
{
    const std::string uncommented = withoutComments(withComments, "<!--", "-->", true);
    const std::string_view source = uncommented;
    FilledTemplate out;
    std::size_t at = 0;
    while (at < source.size()) {
        const std::size_t open = source.find('@', at);
        if (open == std::string_view::npos) break;
        std::size_t end = open + 1;
        while (end < source.size() && isNameCharacter(source[end])) ++end;
        // Resuming at end, not past it, lets the @ that stopped the scan open a name: "@@X@"
        // copies the first @, then fills X.
        if (end == open + 1 || end == source.size() || source[end] != '@') {
            out.text += source.substr(at, end - at);
            at = end;
            continue;
        }
        out.text += source.substr(at, open - at);
        const std::string_view name = source.substr(open + 1, end - open - 1);
        const auto value = std::find_if(values.begin(), values.end(),
                                        [&](const TemplateValue& v) { return v.name == name; });
        // An unknown mark leaves nothing in the text, and a repeated one is listed again.
        if (value != values.end())
            out.text += value->text;
        else
            out.unknownNames.emplace_back(name);
        // Goes on in the source, so an @NAME@ inside a value is not filled in turn.
        at = end + 1;
    }
    out.text += source.substr(at);
    return out;
}

std::string styleSheetWithoutComments(std::string_view sheet)
{
    const std::string uncommented = withoutComments(sheet, "/*", "*/", false);
    std::string out;
    const std::string_view text = uncommented;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // A last line with text but no break still gets one; start then passes the size and ends
        // the loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
        if (!line.empty()) (out += line) += '\n';
        start = end + 1;
    }
    return out;
}

bool needsNoEscaping(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // count as control characters.
        return static_cast<unsigned char>(c) < 0x20 || c == '<' || c == '>' || c == '&' || c == '"' || c == '\'' ||
               c == '\\';
    });
}

}  // namespace panyura::web
