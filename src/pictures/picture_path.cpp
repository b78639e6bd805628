/*
 * Builds a picture's file path by joining text alone, without looking at the disk.
 */
#include "picture_path.h"

namespace panyura::pictures {

std::wstring picturePath(std::wstring_view executablePath, std::wstring_view pictureName)
{
    const std::size_t lastSeparator = executablePath.find_last_of(L"\\/");
    std::wstring path(lastSeparator == std::wstring_view::npos ? std::wstring_view{}
                                                               : executablePath.substr(0, lastSeparator + 1));
    // The cut keeps its separator: C:\play\a.exe with naku gives C:\play\\cg\naku.bmp.
    path += L"\\cg\\";
    path += pictureName;
    path += L".bmp";
    return path;
}

}  // namespace panyura::pictures
