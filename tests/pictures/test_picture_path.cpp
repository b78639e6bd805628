// The file of a picture: beside the exe, in "cg", with both separators kept.
#include "picture_path.h"
#include "test_support.h"

#include <doctest.h>

using panyura::pictures::picturePath;
using panyura::text::utf8;

TEST_CASE("picture path: the exe's folder, then \\cg\\, the name and .bmp")
{
    struct Case {
        const wchar_t* exe;
        const wchar_t* name;
        const wchar_t* path;
    };
    const Case cases[] = {
        {L"C:\\Games\\panyura.exe", L"1", L"C:\\Games\\\\cg\\1.bmp"},
        {L"C:\\Games\\panyura.exe", L"warau2", L"C:\\Games\\\\cg\\warau2.bmp"},
        {L"C:\\ぱにゅら フォルダ\\遊び 場\\panyura.exe", L"naku3", L"C:\\ぱにゅら フォルダ\\遊び 場\\\\cg\\naku3.bmp"},
        {L"\\\\server\\share\\p.exe", L"14", L"\\\\server\\share\\\\cg\\14.bmp"},
        {L"C:\\a.b\\panyura", L"sabi", L"C:\\a.b\\\\cg\\sabi.bmp"},
        {L"/home/u/panyura.exe", L"komaru", L"/home/u/\\cg\\komaru.bmp"},  // either separator ends the folder
        {L"C:\\x/y\\panyura.exe", L"1", L"C:\\x/y\\\\cg\\1.bmp"},          // the last one counts
        {L"panyura.exe", L"1", L"\\cg\\1.bmp"},                            // no folder at all
    };
    for (const Case& c : cases) {
        INFO(utf8(c.exe));
        CHECK(utf8(picturePath(c.exe, c.name)) == utf8(c.path));
    }
}
