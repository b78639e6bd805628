// Writes what the page computes from the program's own tables, at build time:
// the page shows the whole window, start picture included, before the module
// has loaded. The markup itself is written by hand in index.html; this fills
// in its values and writes the style sheet's rules for the window's colours,
// geometry and fonts (the page has no inline style).
//
//   page_maker page TEMPLATE     the template (index.html, the manifest) with
//                                each @NAME@ replaced by its value
//   page_maker style SHEET       the style sheet without its comments, followed
//                                by its rules from the tables
//   page_maker codes             the script that numbers what crosses between
//                                the module and the page, put in front of the page's scripts
#include "form_definition.h"
#include "page_codes.h"
#include "page_colours.h"
#include "page_template.h"
#include "page_text.h"
#include "picture.h"
#include "picture_description.h"
#include "start_picture.h"
#include "text.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace panyura;

std::string px(int value) { return std::to_string(value) + "px"; }

// The designed place; the style sheet applies it, scaled with the text.
std::string place(std::string_view selector, const play::Rect& r)
{
    return std::string(selector) + " { --left: " + px(r.left) + "; --top: " + px(r.top) +
           "; --width: " + px(r.width()) + "; --height: " + px(r.height()) + "; }\n";
}

std::string hex(const pictures::Colour& c)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c.red, c.green, c.blue);
    return text;
}

struct Attribute {
    std::string_view name;
    std::string value;
};

// Returns one element of the start picture's markup, closed at once where it
// has no content. Why no escaping: its values are numbers, colours and path data.
std::string element(std::string_view name, std::initializer_list<Attribute> attributes, std::string_view content = {})
{
    std::string out = "<" + std::string(name);
    for (const Attribute& a : attributes) out += " " + std::string(a.name) + "=\"" + a.value + "\"";
    if (content.empty()) return out + "/>";
    return out + ">" + std::string(content) + "</" + std::string(name) + ">";
}

// One colour's pixels of a picture, given as the index of each pixel's colour,
// as a path of whole-pixel rectangles. Each rectangle is a run of the colour
// along a row, taken down as far as the rows below repeat it, so that flat
// areas cost a few characters; `taken` marks the pixels already covered.
std::string rectanglesPath(const std::vector<std::size_t>& index, int width, int height, std::size_t colour,
                           std::vector<bool>& taken)
{
    const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * width + x; };
    const auto uncovered = [&](int x, int y) { return index[at(x, y)] == colour && !taken[at(x, y)]; };
    std::string path;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!uncovered(x, y)) continue;
            int right = x;
            while (right < width && uncovered(right, y)) ++right;
            const auto rowRepeats = [&](int row) {
                for (int i = x; i < right; ++i)
                    if (!uncovered(i, row)) return false;
                return true;
            };
            int bottom = y + 1;
            while (bottom < height && rowRepeats(bottom)) ++bottom;
            for (int row = y; row < bottom; ++row)
                for (int i = x; i < right; ++i) taken[at(i, row)] = true;
            const std::string w = std::to_string(right - x);
            path += "M" + std::to_string(x) + " " + std::to_string(y) + "h" + w + "v" + std::to_string(bottom - y) +
                    "h-" + w + "z";
        }
    }
    return path;
}

// The picture as markup, drawn by the browser in the page's first frame with
// nothing but the style sheet: a path for each of its colours, the most
// common one first as the background.
std::string startPictureMarkup(const pictures::Picture& picture)
{
    const int width = picture.width;
    const int height = picture.height;
    std::vector<std::string> palette;
    std::vector<int> count;
    std::vector<std::size_t> index(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::string colour = hex(pictures::pixelColour(picture, x, y));
            std::size_t i = 0;
            while (i < palette.size() && palette[i] != colour) ++i;
            if (i == palette.size()) {
                palette.push_back(colour);
                count.push_back(0);
            }
            ++count[i];
            index[static_cast<std::size_t>(y) * width + x] = i;
        }
    }
    std::size_t background = 0;
    for (std::size_t i = 1; i < palette.size(); ++i)
        if (count[i] > count[background]) background = i;

    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    std::string paths = element("path",
                                {{"fill", "#" + palette[background]}, {"d", "M0 0h" + w + "v" + h + "h-" + w + "z"}});
    std::vector<bool> taken(index.size());
    for (std::size_t colour = 0; colour < palette.size(); ++colour) {
        if (colour == background) continue;
        paths += element("path",
                         {{"fill", "#" + palette[colour]}, {"d", rectanglesPath(index, width, height, colour, taken)}});
    }
    return element("svg",
                   {{"id", "start-picture"},
                    {"viewBox", "0 0 " + w + " " + h},
                    {"shape-rendering", "crispEdges"},
                    {"aria-hidden", "true"}},
                   paths);
}

std::string upperCase(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The texts that index.html and the manifest name, besides the start picture.
std::vector<web::TemplateValue> pageTexts(const pictures::Picture& start)
{
    std::vector<web::TemplateValue> values = {
        {"TITLE", text::utf8(play::applicationTitle)},
        {"CAPTION", text::utf8(play::mainWindowCaption)},
        {"DESCRIPTION", std::string(web::pageDescription)},
        {"THEME", std::string(web::themeColour)},
        {"BACKGROUND", std::string(web::backgroundColour)},
        {"OK", text::utf8(play::okCaption)},
        {"START_PICTURE_DESCRIPTION", text::utf8(pictures::startPictureDescription)},
        {"PICTURE_WIDTH", std::to_string(start.width)},
        {"PICTURE_HEIGHT", std::to_string(start.height)},
    };
    for (const play::ButtonDefinition& d : play::buttonDefinitions)
        values.push_back({upperCase(play::name(d.button)) + "_CAPTION", text::utf8(d.caption)});
    return values;
}

bool readFile(const char* path, std::string& text)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "page_maker: cannot open %s\n", path);
        return false;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    const bool read = !std::ferror(file);
    std::fclose(file);
    if (!read) std::fprintf(stderr, "page_maker: cannot read %s\n", path);
    return read;
}

int printPage(const char* path)
{
    std::string source;
    if (!readFile(path, source)) return 1;
    const pictures::Picture& start = pictures::startPicture();
    std::vector<web::TemplateValue> values = pageTexts(start);
    // Why refused: the templates do no escaping.
    for (const web::TemplateValue& v : values) {
        if (!web::needsNoEscaping(v.text)) {
            std::fprintf(stderr, "page_maker: @%s@ would need escaping: %s\n", v.name.c_str(), v.text.c_str());
            return 1;
        }
    }
    values.push_back({"START_PICTURE", startPictureMarkup(start)});
    const web::FilledTemplate page = web::fillTemplate(source, values);
    for (const std::string& name : page.unknownNames)
        std::fprintf(stderr, "page_maker: the template names @%s@, which has no value\n", name.c_str());
    if (!page.unknownNames.empty()) return 1;
    std::fputs(page.text.c_str(), stdout);
    return 0;
}

// The style sheet as it goes out, followed by the rules from the tables.
int printStyle(const char* path)
{
    std::string sheet;
    if (!readFile(path, sheet)) return 1;
    std::string out = web::styleSheetWithoutComments(sheet) + ":root {\n";
    for (const web::PageColour& c : web::pageColours)
        out += "  --" + std::string(c.name) + ": " + std::string(c.value) + ";\n";
    out += "  --font: " + web::fontFamilies() + ";\n  --form-left: " + px(play::formPosition.x) +
           ";\n  --form-top: " + px(play::formPosition.y) +
           ";\n  --client-width: " + px(play::designedClientSize.width) +
           ";\n  --client-height: " + px(play::designedClientSize.height) +
           ";\n  --form-font: " + px(-play::designedFormFontHeight) +
           ";\n  --button-font: " + px(-play::designedButtonFontHeight) +
           ";\n  --button-weight: " + (play::buttonFontBold ? "bold" : "normal") + ";\n}\n";
    out += place("#picture, #start-picture", play::designedPictureBox);
    for (const play::ButtonDefinition& d : play::buttonDefinitions)
        out += place("#" + std::string(play::name(d.button)), d.rect);
    std::fputs(out.c_str(), stdout);
    return 0;
}

template <std::size_t n>
std::string codeObject(std::string_view name, const std::array<web::page::Code, n>& codes)
{
    std::string out = "    " + std::string(name) + ": Object.freeze({";
    for (const web::page::Code& c : codes) {
        out += " \"";
        for (char ch : c.name) {
            if (ch == '"' || ch == '\\') out += '\\';
            out += ch;
        }
        out += "\": " + std::to_string(c.value) + ",";
    }
    return out + " }),\n";
}

void printCodes()
{
    using namespace web::page;
    std::string out = "// Made by page_maker from page_codes.h: how the module numbers the input,\n"
                      "// the keys (by their KeyboardEvent.key names), the modifier bits and the bits\n"
                      "// of a button's look.\n"
                      "const codes = Object.freeze({\n";
    out += codeObject("input", inputTypeCodes);
    out += codeObject("key", keyCodes);
    out += codeObject("modifier", modifierCodes);
    out += codeObject("look", lookCodes);
    out += "});\n";
    std::fputs(out.c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view what = argc > 1 ? argv[1] : "";
    if (what == "page" && argc == 3) return printPage(argv[2]);
    if (what == "style" && argc == 3) return printStyle(argv[2]);
    if (what == "codes") {
        printCodes();
        return 0;
    }
    std::fputs("usage: page_maker page TEMPLATE | style SHEET | codes\n", stderr);
    return 2;
}
