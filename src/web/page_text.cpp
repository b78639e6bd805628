/*
 * Builds the page's UTF-8 texts from wide strings: a CSS font list, and a picture's Japanese
 * description, to which the caller appends the stamp's part.
 */
#include "page_text.h"

#include "form_definition.h"
#include "text.h"

namespace panyura::web {

namespace {

struct PictureDescription {
    std::wstring_view picture;
    std::string_view description;
};
constexpr PictureDescription pictureDescriptions[] = {
    {L"1", "横を向いて立っているムニョロ"},
    {L"2", "歩いてくるムニョロ"},
    {L"3", "歩いてくるムニョロ"},
    {L"4", "歩いてくるムニョロ"},
    {L"5", "歩いてくるムニョロ"},
    {L"6", "歩いてくるムニョロ"},
    {L"7", "歩いてくるムニョロ"},
    {L"8", "歩いてくるムニョロ"},
    {L"9", "歩いてくるムニョロ"},
    {L"10", "歩いてくるムニョロ"},
    {L"11", "歩いてくるムニョロ"},
    {L"12", "歩いてくるムニョロ"},
    {L"13", "こちらを向くムニョロ"},
    {L"14", "こちらを向いたムニョロ"},
    {L"naku", "泣いているムニョロ"},
    {L"naku2", "とっても泣いているムニョロ"},
    {L"naku3", "涙をボロボロこぼすムニョロ"},
    {L"sabi", "少し泣きそうなムニョロ"},
    {L"komaru", "ちょっぴり寂しそうなムニョロ"},
    {L"warau", "笑っているムニョロ"},
    {L"warau2", "跳ねて笑っているムニョロ"},
};

}  // namespace

std::string fontFamilies()
{
    // Where the designed face is missing, the face that the Windows program's
    // own prefixes map it to under Wine, so that both builds measure alike.
    std::string families = "\"" + text::utf8(play::designedFace) + "\", \"Ume P Gothic\"";
    // Names are quoted because they may hold spaces; the final sans-serif is not, since CSS would
    // then look for a font of that name.
    for (std::wstring_view face : play::substituteFaces) families += ", \"" + text::utf8(face) + "\"";
    return families + ", sans-serif";
}

std::string describePicture(std::wstring_view pictureName)
{
    // Names must match in full, so naku2 does not stop at naku.
    for (const PictureDescription& d : pictureDescriptions)
        if (d.picture == pictureName) return std::string(d.description);
    return "ムニョロの絵";
}

// The leading comma lets it follow a description: picture 1 stamped with X reads
// 横を向いて立っているムニョロ、「X」の文字.
std::string describeStamp(std::wstring_view text) { return "、「" + text::utf8(text) + "」の文字"; }

}  // namespace panyura::web
