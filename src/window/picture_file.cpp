#include "picture_file.h"

#include "bitmap_reader.h"
#include "picture_path.h"
#include "win32_handles.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace panyura::pictures {

namespace {

std::vector<std::uint8_t> readWholeFile(const std::wstring& path)
{
    // No sharing: a file another program holds open cannot be read, and while
    // we read it nobody can change it.
    const win32::KernelHandle file(
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw PictureError(error_text::cannotOpen(path));

    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) throw PictureError(std::wstring(error_text::streamRead));
    // A file larger than any picture is refused here, before it is read.
    std::vector<std::uint8_t> bytes = bitmapFileBuffer(static_cast<std::uint64_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + done, chunk, &got, nullptr))
            throw PictureError(std::wstring(error_text::streamRead));
        if (got == 0) break;  // shorter than its size said: decode what is there
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace

std::wstring executablePath()
{
    // Paths may be longer than MAX_PATH; grow until the whole path fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        if (buffer.size() >= 65536) return {};  // no Windows path is this long
        buffer.resize(buffer.size() * 2);
    }
}

Picture loadPictureFile(const std::wstring& path) { return readBitmap(readWholeFile(path)); }

Picture loadPicture(std::wstring_view pictureName)
{
    return loadPictureFile(picturePath(executablePath(), pictureName));
}

}  // namespace panyura::pictures
