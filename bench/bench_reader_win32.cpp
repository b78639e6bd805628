// Under Wine: loading one picture file (read the file, decode it, put it in
// the DIB section the window paints) against the system's
// LoadImageW(LR_LOADFROMFILE | LR_CREATEDIBSECTION) on the same file, and
// against the floor: read the file and copy its pixel bytes into fresh memory
// of the decoded size. "new" makes a new DIB section each time; "refill"
// puts the picture into the one already on show, as the window does when
// the size, depth and colours stay the same (the frames of the arrival).
// Rounds are interleaved; medians of per-call times.
#include "bench_win32.h"
#include "bitmap_reader.h"
#include "bmp_samples.h"
#include "picture_bitmap.h"
#include "picture_file.h"
#include "text.h"
#include "win32_handles.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

using panyura::bench::median;
using panyura::bench::nowMs;

// Gives an empty vector when the file cannot be opened or read; the caller notices this only
// because decoding the bytes then yields no picture.
std::vector<std::uint8_t> readFile(const std::wstring& path)
{
    std::vector<std::uint8_t> bytes;
    const panyura::win32::KernelHandle file(
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return bytes;
    LARGE_INTEGER size{};
    GetFileSizeEx(file.get(), &size);
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    // A failed read sets got to 0, so the resize below empties the vector instead of handing on
    // zero-filled bytes; a short read is cut to what arrived.
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
    bytes.resize(got);
    return bytes;
}

// True only when every byte was written, so a partly written sample ends the run rather than being
// timed.
bool writeFile(const std::wstring& path, const std::vector<std::uint8_t>& bytes)
{
    const panyura::win32::KernelHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// Microseconds per call, one batch.
double batch(const std::function<std::size_t()>& work, int calls, std::size_t& sink)
{
    const double start = nowMs();
    for (int i = 0; i < calls; ++i) sink += work();
    // nowMs counts milliseconds, hence the factor 1000: a batch of 40 calls that takes 20 ms gives
    // 500 us per call.
    return (nowMs() - start) * 1000.0 / calls;
}

struct Case {
    std::string name;
    std::wstring path;
};

}  // namespace

int main()
{
    using namespace panyura;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its path with a backslash, so the folder name can follow directly.
    const std::wstring folder = std::wstring(temp) + L"panyura-bench\\";
    // The result is ignored because the folder may remain from an earlier run; if it could not be
    // made, the first writeFile fails and ends the run.
    CreateDirectoryW(folder.c_str(), nullptr);

    std::vector<Case> cases;
    for (const auto& sample : bench::makeSamples()) {
        const std::wstring path = folder + text::fromUtf8(sample.name) + L".bmp";
        if (!writeFile(path, sample.file)) {
            std::fprintf(stderr, "cannot write the samples\n");
            return 1;
        }
        cases.push_back({sample.name + " 300x300", path});
    }
    const std::wstring exe = window::bitmaps::executablePath();
    cases.push_back({"cg/1.bmp 150x150 8-bit", exe.substr(0, exe.find_last_of(L'\\') + 1) + L"cg\\1.bmp"});

    // Collects a value from each timed call, so the work has a visible use and cannot be optimised
    // away; it also decides the exit code.
    std::size_t sink = 0;
    std::printf("%-26s %8s %8s %8s %9s %8s %9s %9s %9s\n", "file (us per load)", "decoded", "new", "refill",
                "LoadImage", "floor", "new/Load", "refill/L", "refill/fl");
    for (const Case& c : cases) {
        // outputBytes stays 0 when the file is missing or the reader throws, and that 0 makes the
        // loop skip the row.
        std::size_t outputBytes = 0, pixelOffset = 0;
        try {
            const auto bytes = readFile(c.path);
            outputBytes = pictures::readBitmap(bytes).bits.size();
            // The BMP header keeps the offset of the pixels at byte 10, low byte first: 0x36 and
            // 0x04 give 54 + 1024 = 1078, headers plus a palette of 256 colours.
            pixelOffset = bytes.size() >= 14 ? bytes[10] | (bytes[11] << 8) : 0;
        } catch (const pictures::PictureError&) {
        }
        if (outputBytes == 0) {
            std::printf("%-28s missing or unreadable\n", c.name.c_str());
            continue;
        }

        // As the window loads a picture: file to Picture to DIB section.
        auto ours = [&] {
            const window::bitmaps::PictureBitmap bitmap(window::bitmaps::loadPictureFile(c.path));
            return static_cast<std::size_t>(bitmap.width());
        };
        // Made before the timing starts, so the refill batches find a section already holding the
        // same picture.
        window::bitmaps::PictureBitmap onShow(window::bitmaps::loadPictureFile(c.path));
        auto refill = [&] {
            const pictures::Picture picture = window::bitmaps::loadPictureFile(c.path);
            if (!onShow.refill(picture)) onShow = window::bitmaps::PictureBitmap(picture);
            return static_cast<std::size_t>(onShow.width());
        };
        auto oursPicture = [&] { return window::bitmaps::loadPictureFile(c.path).bits.size(); };
        auto system = [&] {
            const win32::Bitmap loaded(static_cast<HBITMAP>(
                LoadImageW(nullptr, c.path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
            return std::size_t{loaded ? 1u : 0u};
        };
        auto floor = [&] {
            const auto bytes = readFile(c.path);
            std::vector<std::uint8_t> out(outputBytes);
            // The copy is bounded by both sides: an RLE file has fewer pixel bytes than the
            // decoded size, and the rest of out stays zero.
            std::memcpy(out.data(), bytes.data() + pixelOffset, std::min(bytes.size() - pixelOffset, outputBytes));
            // Reading a byte back keeps the copy from being dropped; the 1 added keeps the result
            // above zero even for a black pixel.
            return static_cast<std::size_t>(out[outputBytes / 2]) + 1;
        };

        // One untimed try decides whether the system can load this file; if not, tSystem stays
        // empty and its median must not be taken.
        const bool systemReads = system() != 0;
        std::vector<double> tOurs, tRefill, tPicture, tSystem, tFloor;
        for (int round = 0; round < 25; ++round) {
            tOurs.push_back(batch(ours, 40, sink));
            tRefill.push_back(batch(refill, 40, sink));
            tPicture.push_back(batch(oursPicture, 40, sink));
            if (systemReads) tSystem.push_back(batch(system, 40, sink));
            tFloor.push_back(batch(floor, 40, sink));
        }
        const double o = median(tOurs), r = median(tRefill), p = median(tPicture), f = median(tFloor);
        if (systemReads) {
            const double s = median(tSystem);
            std::printf("%-26s %8.1f %8.1f %8.1f %9.1f %8.1f %9.2f %9.2f %9.2f\n", c.name.c_str(), p, o, r, s, f, o / s,
                        r / s, r / f);
        } else {
            std::printf("%-26s %8.1f %8.1f %8.1f %9s %8.1f %9s %9s %9.2f   (LoadImageW reads no RLE here)\n",
                        c.name.c_str(), p, o, r, "-", f, "-", "-", r / f);
        }
        std::fflush(stdout);
    }
    // rfind from position 0 matches only paths that begin with the temporary folder, which spares
    // the shipped picture beside the exe.
    for (const Case& c : cases)
        if (c.path.rfind(folder, 0) == 0) DeleteFileW(c.path.c_str());
    // Works only on an empty folder, so it has to come after the deletions.
    RemoveDirectoryW(folder.c_str());
    return sink == 0 ? 1 : 0;
}
