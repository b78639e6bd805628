// Writes the window's markup for index.html at build time, from the same
// tables the module uses: the page shows the whole window, start picture
// included, before the module has loaded.
//
//   page_maker title     the document's title
//   page_maker window    the window, its boxes and the start picture's pixels
#include "form_definition.h"
#include "page_button_row.h"
#include "page_text.h"
#include "picture.h"
#include "start_picture.h"
#include "text.h"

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

std::string place(const play::Rect& r)
{
    return "left:" + std::to_string(r.left) + "px;top:" + std::to_string(r.top) +
           "px;width:" + std::to_string(r.width()) + "px;height:" + std::to_string(r.height()) + "px";
}

std::string hex(const pictures::Colour& c)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c.red, c.green, c.blue);
    return text;
}

// The picture as a list of its colours and one character per pixel, top row
// first, naming its colour in that list.
bool pixelAttributes(const pictures::Picture& picture, std::string& out)
{
    static constexpr std::string_view digits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<std::string> palette;
    std::string pixels;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::string colour = hex(pictures::pixelColour(picture, x, y));
            std::size_t i = 0;
            while (i < palette.size() && palette[i] != colour) ++i;
            if (i == palette.size()) palette.push_back(colour);
            if (i >= digits.size()) return false;
            pixels += digits[i];
        }
    }
    std::string list;
    for (const std::string& colour : palette) list += (list.empty() ? "" : " ") + colour;
    out += " data-colours=\"" + list + "\" data-pixels=\"" + pixels + "\"";
    return true;
}

std::string box(std::string_view id, bool error)
{
    const std::string title = html(play::applicationTitle);
    std::string out = "<dialog id=\"" + std::string(id) + "\"" + (error ? " role=\"alertdialog\"" : "") +
                      " aria-label=\"" + title + "\"><div class=\"caption\"><span>" + title +
                      "</span><span class=\"close\" aria-hidden=\"true\"></span></div>" +
                      "<form method=\"dialog\"><div class=\"body\">";
    if (error) out += "<div class=\"icon\" aria-hidden=\"true\"></div>";
    out += "<p class=\"text\"></p></div><button value=\"ok\">" + html(play::okCaption) + "</button></form></dialog>\n";
    return out;
}

bool printWindow()
{
    const std::string caption = html(play::mainWindowCaption);
    const auto px = [](int value) { return std::to_string(value) + "px"; };
    std::string out = "<main id=\"window\" aria-label=\"" + caption + "\" tabindex=\"-1\" data-busy=\"true\" style=\"" +
                      "--form-left:" + px(play::formPosition.x) + ";--form-top:" + px(play::formPosition.y) +
                      ";--client-width:" + px(play::designedClientSize.width) +
                      ";--client-height:" + px(play::designedClientSize.height) +
                      ";--form-font:" + px(-play::designedFormFontHeight) +
                      ";--button-font:" + px(-play::designedButtonFontHeight) +
                      ";--button-weight:" + (play::buttonFontBold ? "bold" : "normal") + "\">\n";
    out += "<div class=\"caption\"><span>" + caption +
           "</span><button type=\"button\" id=\"close\" aria-label=\"閉じる\"></button></div>\n";
    out += "<div id=\"client\">\n";

    const pictures::Picture& start = pictures::startPicture();
    out += "<canvas id=\"picture\" role=\"img\" aria-label=\"" + escaped(web::startPictureDescription) + "\" width=\"" +
           std::to_string(start.width) + "\" height=\"" + std::to_string(start.height) + "\" style=\"" +
           place(play::designedPictureBox) + "\"";
    if (!pixelAttributes(start, out)) {
        std::fputs("page_maker: the start picture has too many colours\n", stderr);
        return false;
    }
    out += "></canvas>\n";

    // The row as it is at start: only start_b visible, and focused.
    const web::PageButtonRow row;
    for (const play::ButtonDefinition& d : play::buttonDefinitions) {
        out += "<button type=\"button\" id=\"" + std::string(play::name(d.button)) + "\"";
        if (!row.visible(d.button)) out += " hidden";
        if (row.outlined(d.button)) out += " class=\"focused focus-rect\"";
        out += " style=\"" + place(d.rect) + "\"><span>" + html(d.caption) + "</span></button>\n";
    }
    out += "</div>\n</main>\n";
    out += box("message", false);
    out += box("error", true);
    std::fputs(out.c_str(), stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view what = argc > 1 ? argv[1] : "";
    if (what == "title") {
        std::puts(html(play::applicationTitle).c_str());
        return 0;
    }
    if (what == "fonts") {
        std::puts(web::fontFamilies().c_str());
        return 0;
    }
    if (what == "window") return printWindow() ? 0 : 1;
    std::fputs("usage: page_maker title|fonts|window\n", stderr);
    return 2;
}
