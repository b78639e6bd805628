// Writes the parts of the page that come from the program's own tables, at
// build time: the page shows the whole window, start picture included, before
// the module has loaded. Each control's place and the fonts go to the style
// sheet, as the page has no inline style.
//
//   page_maker title         the document's title
//   page_maker description   the page's description
//   page_maker style         the style sheet's rules for the window's geometry and fonts
//   page_maker window        the window, its boxes and the start picture
//   page_maker codes         the script that numbers what crosses between the
//                            module and the page, put in front of page.js
//   page_maker manifest THEME BACKGROUND
//                            the web app manifest, in the window's colours
#include "form_definition.h"
#include "page_button_row.h"
#include "page_codes.h"
#include "page_text.h"
#include "picture.h"
#include "start_picture.h"
#include "text.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace panyura;

std::string escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string html(std::wstring_view text) { return escaped(text::utf8(text)); }

// A JSON string, quotes included.
std::string json(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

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
    std::string out = "<svg id=\"start-picture\" viewBox=\"0 0 " + w + " " + h +
                      "\" shape-rendering=\"crispEdges\" aria-hidden=\"true\">";
    out += "<path fill=\"#" + palette[background] + "\" d=\"M0 0h" + w + "v" + h + "h-" + w + "z\"/>";
    std::vector<bool> taken(index.size());
    for (std::size_t colour = 0; colour < palette.size(); ++colour) {
        if (colour == background) continue;
        out += "<path fill=\"#" + palette[colour] + "\" d=\"" + rectanglesPath(index, width, height, colour, taken) +
               "\"/>";
    }
    return out + "</svg>\n";
}

// The close box's cross as the system draws it, pixel for pixel.
constexpr std::string_view closeCross =
    "<svg width=\"8\" height=\"8\" shape-rendering=\"crispEdges\" aria-hidden=\"true\">"
    "<path fill=\"#636363\" d=\"M0 0h1v1h-1zM7 0h1v1h-1zM0 7h1v1h-1zM7 7h1v1h-1z\"/>"
    "<path fill=\"#a0a0a0\" d=\"M1 0h1v1h-1zM6 0h1v1h-1zM0 1h1v1h-1zM2 1h1v1h-1zM5 1h1v1h-1zM7 1h1v1h-1zM1 2h1v1h-1z"
    "M3 2h1v1h-1zM4 2h1v1h-1zM6 2h1v1h-1zM2 3h1v1h-1zM5 3h1v1h-1zM2 4h1v1h-1zM5 4h1v1h-1zM1 5h1v1h-1zM3 5h1v1h-1z"
    "M4 5h1v1h-1zM6 5h1v1h-1zM0 6h1v1h-1zM2 6h1v1h-1zM5 6h1v1h-1zM7 6h1v1h-1zM1 7h1v1h-1zM6 7h1v1h-1z\"/>"
    "<path fill=\"#000\" d=\"M1 1h1v1h-1zM6 1h1v1h-1zM2 2h1v1h-1zM5 2h1v1h-1zM3 3h1v1h-1zM4 3h1v1h-1zM3 4h1v1h-1z"
    "M4 4h1v1h-1zM2 5h1v1h-1zM5 5h1v1h-1zM1 6h1v1h-1zM6 6h1v1h-1z\"/></svg>";

std::string box(std::string_view id, bool error)
{
    const std::string title = html(play::applicationTitle);
    const std::string textId = std::string(id) + "-text";
    std::string out = "<dialog id=\"" + std::string(id) + "\"" + (error ? " role=\"alertdialog\"" : "") +
                      " aria-label=\"" + title + "\" aria-describedby=\"" + textId +
                      "\"><div class=\"caption\"><span>" + title +
                      "</span><span class=\"close\" aria-hidden=\"true\">" + std::string(closeCross) + "</span></div>" +
                      "<form method=\"dialog\"><div class=\"body\">";
    if (error) out += "<div class=\"icon\" aria-hidden=\"true\"></div>";
    out += "<p class=\"text\" id=\"" + textId + "\"></p></div><button value=\"ok\">" + html(play::okCaption) +
           "</button></form></dialog>\n";
    return out;
}

void printStyle()
{
    std::string out = ":root {\n  --font: " + web::fontFamilies() + ";\n  --form-left: " + px(play::formPosition.x) +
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

void printWindow()
{
    const std::string caption = html(play::mainWindowCaption);
    // The window itself, which takes the focus when the focused button goes,
    // is described by what its picture shows.
    std::string out = "<main id=\"window\" aria-label=\"" + caption +
                      "\" aria-describedby=\"status\" tabindex=\"-1\" data-busy=\"true\">\n";
    // The caption is the page's heading, as a window's title is.
    out += "<div class=\"caption\"><span role=\"heading\" aria-level=\"1\">" + caption +
           "</span><button type=\"button\" id=\"close\" aria-label=\"閉じる\">" + std::string(closeCross) +
           "</button></div>\n";
    out += "<div id=\"client\">\n";

    const pictures::Picture& start = pictures::startPicture();
    out += "<canvas id=\"picture\" role=\"img\" aria-label=\"" + escaped(web::startPictureDescription) + "\" width=\"" +
           std::to_string(start.width) + "\" height=\"" + std::to_string(start.height) + "\"></canvas>\n";
    // Over the canvas until the page's first script has drawn the same pixels into it.
    out += startPictureMarkup(start);

    // The row as it is at start: only start_b visible, and focused.
    const web::PageButtonRow row;
    for (const play::ButtonDefinition& d : play::buttonDefinitions) {
        out += "<button type=\"button\" id=\"" + std::string(play::name(d.button)) + "\"";
        if (!row.visible(d.button)) out += " hidden";
        if (row.outlined(d.button)) out += " class=\"focused focus-rect\"";
        out += "><span>" + html(d.caption) + "</span></button>\n";
    }
    // Hidden until the page cannot start the game (the page's first script).
    out += "<p id=\"file-note\" class=\"note\" role=\"alert\" hidden>" + escaped(web::servedAsFileNote) + "</p>\n";
    out += "<p id=\"load-note\" class=\"note\" role=\"alert\" hidden>" + escaped(web::notLoadedNote) + "</p>\n";
    // What the picture shows, told after each handler without taking the
    // focus; empty until then, as a live region starts, and so no text to
    // lay out before the first frame.
    out += "</div>\n<p id=\"status\" aria-live=\"polite\"></p>\n</main>\n";
    out += box("message", false);
    out += box("error", true);
    std::fputs(out.c_str(), stdout);
}

// Installed, the page opens as a window of its own in the window's colours:
// the caption's as the theme, the face's behind the page while it starts.
void printManifest(std::string_view theme, std::string_view background)
{
    const std::string icons = "  \"icons\": [\n"
                              "    {\"src\": \"icon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\"},\n"
                              "    {\"src\": \"icon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\"},\n"
                              "    {\"src\": \"icon-maskable.png\", \"sizes\": \"512x512\", \"type\": \"image/png\", "
                              "\"purpose\": \"maskable\"}\n"
                              "  ]\n";
    const std::string out = "{\n  \"name\": " + json(text::utf8(play::mainWindowCaption)) +
                            ",\n  \"short_name\": " + json(text::utf8(play::applicationTitle)) +
                            ",\n  \"description\": " + json(web::pageDescription) +
                            ",\n  \"lang\": \"ja\",\n  \"dir\": \"ltr\",\n  \"id\": \"./\",\n  \"start_url\": \"./\",\n"
                            "  \"scope\": \"./\",\n  \"display\": \"standalone\",\n  \"theme_color\": " +
                            json(theme) + ",\n  \"background_color\": " + json(background) + ",\n" + icons + "}\n";
    std::fputs(out.c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view what = argc > 1 ? argv[1] : "";
    if (what == "title") {
        std::puts(html(play::applicationTitle).c_str());
        return 0;
    }
    if (what == "style") {
        printStyle();
        return 0;
    }
    if (what == "description") {
        std::puts(escaped(web::pageDescription).c_str());
        return 0;
    }
    if (what == "codes") {
        printCodes();
        return 0;
    }
    if (what == "window") {
        printWindow();
        return 0;
    }
    if (what == "manifest" && argc == 4) {
        printManifest(argv[2], argv[3]);
        return 0;
    }
    std::fputs("usage: page_maker title|description|style|window|codes|manifest THEME BACKGROUND\n", stderr);
    return 2;
}
