#include "page_text.h"

#include <span>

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
    const auto quoted = [](std::wstring_view face) { return "\"" + text::utf8(face) + "\", "; };
    // Where the designed face is missing, the face that the Windows program's
    // own prefixes map it to under Wine, so that both builds measure alike;
    // then the one made to the designed glyph widths. Apple's systems have
    // none of the Windows faces but Japanese faces of their own, which come
    // before the rest of the Windows list.
    std::string families = quoted(play::designedFace) + quoted(L"Ume P Gothic") + quoted(play::substituteFaces[0]) +
                           quoted(L"Hiragino Sans") + quoted(L"Hiragino Kaku Gothic ProN");
    for (std::wstring_view face : std::span(play::substituteFaces).subspan(1)) families += quoted(face);
    return families + "sans-serif";
}

std::string describePicture(std::wstring_view pictureName)
{
    for (const PictureDescription& d : pictureDescriptions)
        if (d.picture == pictureName) return std::string(d.description);
    return "ムニョロの絵";
}

std::string describeStamp(std::wstring_view text) { return "、「" + text::utf8(text) + "」の文字"; }

}  // namespace panyura::web
