/*
 * Looks up a picture's description by exact name in a fixed table, falling back to a general text,
 * and words the phrase for a stamp.
 */
#include "picture_description.h"

namespace panyura::pictures {

namespace {

struct PictureDescription {
    std::wstring_view picture;
    std::wstring_view description;
};
// Covers each picture name the play rules show; a new picture without a row gets the general text.
constexpr PictureDescription pictureDescriptions[] = {
    {L"1", L"横を向いて立っているムニョロ"},
    {L"2", L"歩いてくるムニョロ"},
    {L"3", L"歩いてくるムニョロ"},
    {L"4", L"歩いてくるムニョロ"},
    {L"5", L"歩いてくるムニョロ"},
    {L"6", L"歩いてくるムニョロ"},
    {L"7", L"歩いてくるムニョロ"},
    {L"8", L"歩いてくるムニョロ"},
    {L"9", L"歩いてくるムニョロ"},
    {L"10", L"歩いてくるムニョロ"},
    {L"11", L"歩いてくるムニョロ"},
    {L"12", L"歩いてくるムニョロ"},
    {L"13", L"こちらを向くムニョロ"},
    {L"14", L"こちらを向いたムニョロ"},
    {L"naku", L"泣いているムニョロ"},
    {L"naku2", L"とっても泣いているムニョロ"},
    {L"naku3", L"涙をボロボロこぼすムニョロ"},
    {L"sabi", L"少し泣きそうなムニョロ"},
    {L"komaru", L"ちょっぴり寂しそうなムニョロ"},
    {L"warau", L"笑っているムニョロ"},
    {L"warau2", L"跳ねて笑っているムニョロ"},
};

}  // namespace

std::wstring_view describePicture(std::wstring_view pictureName)
{
    for (const PictureDescription& d : pictureDescriptions)
        if (d.picture == pictureName) return d.description;
    return L"ムニョロの絵";
}

// Starts with a comma so that it can follow a description: コラ！ gives 、「コラ！」の文字.
std::wstring describeStamp(std::wstring_view text) { return L"、「" + std::wstring(text) + L"」の文字"; }

}  // namespace panyura::pictures
