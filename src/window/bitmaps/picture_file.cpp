#include "picture_file.h"

#include "bitmap_reader.h"
#include "picture_path.h"
#include "win32_handles.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <vector>

namespace panyura::window::bitmaps {

namespace {

// Reads up to `size` bytes at the file's position into `into`; fewer when the
// file turns out shorter than its size said.
std::size_t readInto(HANDLE file, std::uint8_t* into, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 24));
        DWORD got = 0;
        if (!ReadFile(file, into + done, chunk, &got, nullptr))
            throw pictures::PictureError(std::wstring(pictures::error_text::streamRead));
        if (got == 0) break;
        done += got;
    }
    return done;
}

// The part of the file the bitmap reader can use: its headers say how much
// that is, and the bytes after it are not read at all, however many there are.
std::vector<std::uint8_t> readPictureBytes(const std::wstring& path)
{
    // No sharing: a file another program holds open cannot be read, and while
    // we read it nobody can change it.
    const win32::KernelHandle file(
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw pictures::PictureError(pictures::error_text::cannotOpen(path));

    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) throw pictures::PictureError(std::wstring(pictures::error_text::streamRead));
    const std::uint64_t fileSize = static_cast<std::uint64_t>(size.QuadPart);

    std::array<std::uint8_t, pictures::bitmapHeadBytes> head{};
    const std::size_t headSize = readInto(file.get(), head.data(),
                                          static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, head.size())));
    const std::uint64_t used = std::min(fileSize, pictures::bitmapBytesUsed(std::span(head.data(), headSize)));

    std::vector<std::uint8_t> bytes = pictures::bitmapFileBuffer(used);
    const std::size_t fromHead = std::min(bytes.size(), headSize);
    std::copy_n(head.begin(), fromHead, bytes.begin());
    std::size_t done = fromHead;
    if (fromHead == headSize) done += readInto(file.get(), bytes.data() + done, bytes.size() - done);
    bytes.resize(done);  // shorter than its size said: decode what is there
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

pictures::Picture loadPictureFile(const std::wstring& path) { return pictures::readBitmap(readPictureBytes(path)); }

pictures::Picture loadPicture(std::wstring_view pictureName)
{
    return loadPictureFile(pictures::picturePath(executablePath(), pictureName));
}

}  // namespace panyura::window::bitmaps
