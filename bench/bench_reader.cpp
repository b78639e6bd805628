// The bitmap reader against stb_image and against a bare copy of the pixel
// bytes, on the same files, file read included. Rounds of the three are
// interleaved so that a busy moment of the machine hits all of them alike.
// stb_image reads no RLE bitmaps: RLE8 is set against the floor and against
// the same picture uncompressed (the 8-bit sample) instead.
//
//   bench_reader                    the table
//   bench_reader --profile NAME N   N reads of one sample only, for callgrind
#include "bitmap_reader.h"
#include "bmp_samples.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        bytes.resize(static_cast<std::size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
        std::fclose(f);
    }
    return bytes;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Microseconds per call, one batch.
double batch(const std::function<std::size_t()>& work, int calls, std::size_t& sink)
{
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i) sink += work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--profile") == 0) {
        std::size_t got = 0;
        for (const auto& sample : panyura::bench::makeSamples())
            if (sample.name == argv[2])
                for (int i = std::atoi(argv[3]); i > 0; --i)
                    got += panyura::pictures::readBitmap(sample.file).bits.size();
        return got == 0 ? 1 : 0;
    }

    const auto folder = std::filesystem::temp_directory_path() / "panyura-bench";
    std::filesystem::create_directories(folder);
    std::size_t sink = 0;

    std::printf("%-18s %10s %10s %10s %10s %12s\n", "file (300x300)", "ours us", "stb us", "memcpy us", "ours/stb",
                "ours/memcpy");
    double uncompressed8 = 0;
    for (const auto& sample : panyura::bench::makeSamples()) {
        const std::string path = (folder / (sample.name + ".bmp")).string();
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(sample.file.data(), 1, sample.file.size(), f);
            std::fclose(f);
        }
        // The floor: read the file, write the decoded size of output once and
        // copy the file's pixel bytes into it (for RLE8 the output is larger).
        const std::size_t pixelBytes = sample.file.size() - 54;
        const std::size_t outputBytes = panyura::pictures::readBitmap(sample.file).bits.size();

        auto ours = [&] {
            const auto bytes = readFile(path);
            const auto picture = panyura::pictures::readBitmap(bytes);
            return picture.bits.size();
        };
        auto stb = [&] {
            const auto bytes = readFile(path);
            int w = 0, h = 0, n = 0;
            stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 0);
            const std::size_t got = pixels ? static_cast<std::size_t>(w) * h * n : 0;
            stbi_image_free(pixels);
            return got;
        };
        auto copy = [&] {
            const auto bytes = readFile(path);
            std::vector<std::uint8_t> out(outputBytes);
            std::memcpy(out.data(), bytes.data() + 54, std::min(pixelBytes, outputBytes));
            return static_cast<std::size_t>(out[outputBytes / 2]) + 1;
        };

        const bool stbReads = stb() != 0;
        std::vector<double> tOurs, tStb, tCopy;
        for (int round = 0; round < 31; ++round) {
            tOurs.push_back(batch(ours, 50, sink));
            if (stbReads) tStb.push_back(batch(stb, 50, sink));
            tCopy.push_back(batch(copy, 50, sink));
        }
        const double o = median(tOurs), c = median(tCopy);
        if (sample.name == "8-bit palette") uncompressed8 = o;
        if (stbReads) {
            const double s = median(tStb);
            std::printf("%-18s %10.1f %10.1f %10.1f %10.2f %12.2f\n", sample.name.c_str(), o, s, c, o / s, o / c);
        } else {
            std::printf("%-18s %10.1f %10s %10.1f %10s %12.2f   (stb_image reads no RLE; vs the same picture "
                        "uncompressed: %.2f)\n",
                        sample.name.c_str(), o, "-", c, "-", o / c, uncompressed8 > 0 ? o / uncompressed8 : 0.0);
        }
    }
    std::filesystem::remove_all(folder);
    return sink == 0 ? 1 : 0;
}
