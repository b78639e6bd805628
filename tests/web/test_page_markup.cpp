// The page's hand-written sources as they go out: a name with no value, a
// text that would need escaping or a comment must not reach the built page
// unnoticed, and the buttons of index.html must start as the row starts.
#include "form_definition.h"
#include "page_button_row.h"
#include "page_template.h"

#include <doctest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace panyura;

// A placeholder is a name between two @ signs, and any other @ stays: in "@@TITLE@" the first is
// kept and the rest is filled. A name without a value leaves nothing in the text and is reported.
// A closed comment goes out together with its placeholders, so @NONE@ inside one is not reported,
// while an unclosed comment stays as text and is filled.
TEST_CASE("a template's placeholders, stray @ signs and comments")
{
    const std::vector<web::TemplateValue> values = {{"TITLE", "ぱにゅら"}, {"A_1", "x"}};
    struct Case {
        const char* source;
        const char* filled;
        // In the order they appear in the source, which the comparison of the vectors relies on.
        std::vector<std::string> unknown;
    };
    // clang-format off
    const Case cases[] = {
        {"<title>@TITLE@</title>",              "<title>ぱにゅら</title>",  {}},
        {"@A_1@@TITLE@",                        "xぱにゅら",                {}},
        {"a@b c @ d@",                          "a@b c @ d@",               {}},
        {"@@TITLE@",                            "@ぱにゅら",                {}},
        {"mail@TITLE",                          "mail@TITLE",               {}},
        {"[@NONE@|@title@]",                    "[|]",                      {"NONE", "title"}},
        {"<!-- each @…@ -->\n<p>@TITLE@</p>",   "<p>ぱにゅら</p>",          {}},
        {"a<!-- @NONE@ -->b",                   "ab",                       {}},
        {"a<!-- open to the end @TITLE@",       "a<!-- open to the end ぱにゅら", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        INFO(c.source);
        const web::FilledTemplate out = web::fillTemplate(c.source, values);
        CHECK(out.text == c.filled);
        CHECK(out.unknownNames == c.unknown);
    }
}

TEST_CASE("the style sheet goes out without its comments and blank lines")
{
    struct Case {
        const char* sheet;
        const char* out;
    };
    // clang-format off
    const Case cases[] = {
        {"/* head\n   of the sheet */\n:root {\n  --a: 1px;  /* why */\n}\n",  ":root {\n  --a: 1px;\n}\n"},
        {"a { b: c; }\n\n   \n\nd { e: f; }",                                  "a { b: c; }\nd { e: f; }\n"},
        {"a { b: c /* one */ d; }\r\n",                                       "a { b: c  d; }\n"},
        {"a {}\n/* open to the end",                                         "a {}\n/* open to the end\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        INFO(c.sheet);
        CHECK(web::styleSheetWithoutComments(c.sheet) == c.out);
    }
}

TEST_CASE("texts that stand for themselves in HTML and JSON, and those that would need escaping")
{
    // Wide characters, '#' and the empty text pass: only characters with a meaning in HTML or JSON
    // are refused.
    for (const char* text : {"ぱにゅら　ムニョロとあそぼ", "#3296fa", "Web サーバー（README 参照）", ""})
        CHECK_MESSAGE(web::needsNoEscaping(text), text);
    // Markup characters and quotes matter to HTML; the backslash, the double quote and control
    // characters such as line feed and tab matter to JSON. One text may go to either, so each of
    // them is enough for a refusal.
    for (const char* text : {"a<b", "a>b", "a&amp;b", "say \"hi\"", "it's", "C:\\cg", "two\nlines", "tab\there"})
        CHECK_MESSAGE(!web::needsNoEscaping(text), text);
}

namespace {

// The opening tag of the element with this id in the markup, or "".
std::string openingTag(const std::string& markup, std::string_view id)
{
    // The closing quote is part of the search, so an id that merely begins with this one does not
    // match.
    const std::size_t at = markup.find("id=\"" + std::string(id) + "\"");
    if (at == std::string::npos) return "";
    // Back to the '<' before the id and on to the first '>' after it, so no attribute value after
    // the id may contain a '>'.
    const std::size_t open = markup.rfind('<', at);
    return markup.substr(open, markup.find('>', at) + 1 - open);
}

}  // namespace

TEST_CASE("index.html has each button of the control table, as the row is at start")
{
    std::ifstream file(PANYURA_PAGE_TEMPLATE);
    REQUIRE(file);
    std::stringstream markup;
    markup << file.rdbuf();
    // An untouched row is the reference, so a change to its start state requires the same change
    // in index.html.
    const web::PageButtonRow row;
    for (const play::ButtonDefinition& d : play::buttonDefinitions) {
        const std::string id(play::name(d.button));
        INFO(id);
        const std::string tag = openingTag(markup.str(), id);
        // Fails for the empty string too, so a button that is absent from the markup stops the
        // test here.
        REQUIRE(tag.starts_with("<button type=\"button\" "));
        CHECK((tag.find(" hidden") != std::string::npos) == !row.visible(d.button));
        CHECK((tag.find(" class=\"focused focus-rect\"") != std::string::npos) == row.outlined(d.button));
        std::string caption = "@" + id + "_CAPTION@";
        // start_b gives @START_B_CAPTION@: only a to z change, the underscore and the @ signs
        // stay.
        for (char& c : caption)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // The tag found above is searched together with what must follow it directly, which ties
        // the caption to this very button.
        CHECK(markup.str().find(tag + "<span>" + caption + "</span></button>") != std::string::npos);
    }
}
