// Under Wine: the arrival animation of the real main window, in this process,
// with the shipped pictures in cg/ beside this exe. Timed from the click on
// start_b to sikaru_b being visible, against the floor of its pauses
// (14 x 10 ms) and against a bare loop that only sleeps 10 ms and repaints
// the same picture box 14 times: a second main window of the same size,
// showing a picture loaded once, repainted with InvalidateRect + UpdateWindow
// under the 1 ms timer period (FineTimerPeriod). Rounds of the two are interleaved.
//
// Also: the time of one frame's load and repaint alone, and the longest gap
// between two frames, so a pause stretched to a timer tick (15.6 ms) shows;
// a frame file's system calls read in one call or as the window reads them;
// and the steps at the end of a run that the bare loop does not have.
#include "application.h"
#include "bench_win32.h"
#include "form.h"
#include "picture_file.h"
#include "win32_handles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace panyura;
using bench::maximum;
using bench::median;
using bench::nowMs;

constexpr int frameCount = 14;
constexpr int rounds = 40;

// The windows' procedures, wrapped to note when each paint begins and ends.
struct Paint {
    double begin;
    double end;
};
struct Watched {
    HWND window = nullptr;
    WNDPROC procedure = nullptr;
    std::vector<Paint>* paints = nullptr;  // while a run is timed
};
std::array<Watched, 2> watched;

LRESULT CALLBACK notePaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    for (Watched& w : watched) {
        if (w.window != window) continue;
        if (message != WM_PAINT || !w.paints) return CallWindowProcW(w.procedure, window, message, wParam, lParam);
        const double begin = nowMs();
        const LRESULT result = CallWindowProcW(w.procedure, window, message, wParam, lParam);
        w.paints->push_back({begin, nowMs()});
        return result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void watch(std::size_t slot, HWND window)
{
    watched[slot].window = window;
    watched[slot].procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&notePaints)));
}

void unwatch(std::size_t slot)
{
    SetWindowLongPtrW(watched[slot].window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watched[slot].procedure));
}

// What the paints of one timed run show, per frame.
struct Frames {
    std::vector<double> gaps;     // from the end of one paint to the start of the next: load + pause
    std::vector<double> paints;   // the paint itself
    std::vector<double> periods;  // from one paint's end to the next one's end
    std::vector<double> before;   // from the start of the run to the end of its first paint
    std::vector<double> after;    // from the end of the last paint to the end of the run
    void add(const std::vector<Paint>& p, double start, double end)
    {
        before.push_back(p.front().end - start);
        after.push_back(end - p.back().end);
        for (std::size_t i = 0; i < p.size(); ++i) {
            paints.push_back(p[i].end - p[i].begin);
            if (i == 0) continue;
            gaps.push_back(p[i].begin - p[i - 1].end);
            periods.push_back(p[i].end - p[i - 1].end);
        }
    }
};

void pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool visible(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

}  // namespace

int main()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    window::Application application(instance);
    play::MersenneRandom random;
    window::TForm1 form(instance, application.handle(), random);
    application.setMainWindow(form.handle());
    application.showMainWindow(SW_SHOWNORMAL);

    // The bare loop's window: the same form, beside the first one, showing the
    // last frame, loaded once.
    window::TForm1 bare(instance, application.handle(), random);
    bare.showPicture(L"14");
    RECT outer;
    GetWindowRect(form.handle(), &outer);
    SetWindowPos(bare.handle(), nullptr, outer.right + 20, outer.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(bare.handle(), SW_SHOWNOACTIVATE);
    pump();

    watch(0, form.handle());
    watch(1, bare.handle());
    const RECT box = bare.layout().pictureBox;

    // The first paint is the one after start_b is hidden; each later one
    // follows one frame's load and pause.
    auto arrival = [&](Frames& frames) {
        form.hide(play::Button::sikaru_b);
        form.show(play::Button::start_b);
        pump();
        std::vector<Paint> paints;
        watched[0].paints = &paints;
        const double start = nowMs();
        form.dispatchClick(play::Button::start_b);
        const double end = nowMs();
        watched[0].paints = nullptr;
        if (!visible(form.button(play::Button::sikaru_b)) || paints.size() < frameCount) {
            std::fprintf(stderr, "the arrival did not paint its frames and end with sikaru_b visible\n");
            std::exit(1);
        }
        frames.add(paints, start, end);
        return end - start;
    };
    // Each paint after the first follows one pause.
    auto bareLoop = [&](Frames& frames) {
        pump();
        std::vector<Paint> paints;
        watched[1].paints = &paints;
        const double start = nowMs();
        {
            const win32::FineTimerPeriod fine;
            for (int n = 0; n < frameCount; ++n) {
                Sleep(10);
                InvalidateRect(bare.handle(), &box, FALSE);
                UpdateWindow(bare.handle());
            }
        }
        const double end = nowMs();
        watched[1].paints = nullptr;
        frames.add(paints, start, end);
        return end - start;
    };

    Frames arrivalFrames, bareFrames;
    std::vector<double> tArrival, tBare;
    arrival(arrivalFrames);  // warm up both
    bareLoop(bareFrames);
    arrivalFrames = {};
    bareFrames = {};
    for (int round = 0; round < rounds; ++round) {
        tArrival.push_back(arrival(arrivalFrames));
        tBare.push_back(bareLoop(bareFrames));
    }

    // One frame alone, without the pause: load, repaint, both; and two parts
    // of a load: the file read and decoded, and a new DIB section made and
    // released (which the window saves by refilling the one on show).
    std::vector<double> tLoad, tRepaint, tBoth, tFile, tSection, tSystem;
    const std::wstring exe = window::bitmaps::executablePath();
    const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\') + 1) + L"cg\\";
    for (int round = 0; round < 10; ++round) {
        for (int n = 1; n <= frameCount; ++n) {
            const std::wstring name = std::to_wstring(n);
            double start = nowMs();
            const pictures::Picture picture = window::bitmaps::loadPicture(name);
            tFile.push_back(nowMs() - start);
            start = nowMs();
            {
                const window::bitmaps::PictureBitmap section(picture);
            }
            tSection.push_back(nowMs() - start);
            start = nowMs();
            form.showPicture(name);
            tLoad.push_back(nowMs() - start);
            start = nowMs();
            form.repaintNow();
            tRepaint.push_back(nowMs() - start);
            const std::wstring path = folder + name + L".bmp";
            start = nowMs();
            {
                const win32::Bitmap loaded(static_cast<HBITMAP>(
                    LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
            }
            tSystem.push_back(nowMs() - start);
            start = nowMs();
            form.showPicture(name);
            form.repaintNow();
            tBoth.push_back(nowMs() - start);
        }
        pump();
    }

    // A frame file's system calls alone, the window's way (open, one read into
    // a buffer kept, close) against asking its size first and reading the head
    // and then the rest, each into fresh memory; rounds interleaved.
    std::vector<double> tOneRead, tSizedReads;
    std::vector<std::uint8_t> kept(64 * 1024);
    for (int round = 0; round < 20; ++round)
        for (int n = 1; n <= frameCount; ++n) {
            const std::wstring path = folder + std::to_wstring(n) + L".bmp";
            DWORD got = 0;
            double start = nowMs();
            {
                const win32::KernelHandle file(
                    CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
                ReadFile(file.get(), kept.data(), DWORD(kept.size()), &got, nullptr);
            }
            tOneRead.push_back(nowMs() - start);
            start = nowMs();
            {
                const win32::KernelHandle file(
                    CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
                LARGE_INTEGER size{};
                GetFileSizeEx(file.get(), &size);
                std::vector<std::uint8_t> head(150), rest(std::size_t(size.QuadPart) - head.size());
                ReadFile(file.get(), head.data(), DWORD(head.size()), &got, nullptr);
                ReadFile(file.get(), rest.data(), DWORD(rest.size()), &got, nullptr);
            }
            tSizedReads.push_back(nowMs() - start);
        }

    // Two steps at the end of a run that the bare loop does not have: the fine
    // timer period that the first pause began, ended; and the picture's
    // name-change event after the handler.
    std::vector<double> tPeriod, tNotify;
    for (int round = 0; round < 40; ++round) {
        double start = nowMs();
        {
            const win32::FineTimerPeriod fine;
        }
        tPeriod.push_back(nowMs() - start);
        start = nowMs();
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, form.handle(), OBJID_CLIENT, 1);
        tNotify.push_back(nowMs() - start);
    }

    unwatch(1);
    unwatch(0);

    const double a = median(tArrival), b = median(tBare), floor = frameCount * 10.0;
    std::printf("%-46s %10s %10s\n", "arrival (cg: 14 frames 150x150 8-bit)", "ms", "ratio");
    std::printf("%-46s %10.2f\n", "floor: 14 pauses of 10 ms", floor);
    std::printf("%-46s %10.2f %10.3f  of the floor\n", "bare loop: 14 x (sleep 10 ms, repaint)", b, b / floor);
    std::printf("%-46s %10.2f %10.3f  of the bare loop (%.3f of the floor)\n", "arrival: click to sikaru_b visible", a,
                a / b, a / floor);
    std::printf("%-46s %10.3f %10.3f  of LoadImageW(LR_LOADFROMFILE | LR_CREATEDIBSECTION): %.3f\n",
                "one frame alone: load (file to DIB section)", median(tLoad), median(tLoad) / median(tSystem),
                median(tSystem));
    std::printf("%-46s %10.3f\n", "  of which: file read and decoded", median(tFile));
    std::printf("%-46s %10.3f\n", "  of which: DIB section made and released", median(tSection));
    std::printf("%-46s %10.3f\n", "one frame alone: repaint now", median(tRepaint));
    std::printf("%-46s %10.3f\n", "one frame alone: load + repaint", median(tBoth));
    std::printf("%-46s %10.3f %10.3f  of size asked, head and rest read: %.3f\n",
                "a frame file opened, read once, closed", median(tOneRead), median(tOneRead) / median(tSizedReads),
                median(tSizedReads));
    std::printf("%-46s %10.3f\n", "the fine timer period begun and ended", median(tPeriod));
    std::printf("%-46s %10.3f\n", "the picture's name-change event", median(tNotify));
    std::printf("%-46s %10s %10s %10s\n", "per frame, in the runs above (median / max)", "arrival", "bare", "");
    auto row = [](const char* what, const std::vector<double>& x, const std::vector<double>& y) {
        std::printf("  %-44s %5.2f/%5.2f %5.2f/%5.2f\n", what, median(x), maximum(x), median(y), maximum(y));
    };
    row("paint to paint", arrivalFrames.periods, bareFrames.periods);
    row("between paints (arrival: load + pause)", arrivalFrames.gaps, bareFrames.gaps);
    row("the paint itself", arrivalFrames.paints, bareFrames.paints);
    row("start of the run to the end of its first paint", arrivalFrames.before, bareFrames.before);
    row("end of the last paint to the end of the run", arrivalFrames.after, bareFrames.after);
    // A pause stretched to the system's 15.6 ms tick would show in every
    // frame; a busy machine shows now and then in both runs alike.
    auto stretched = [](const std::vector<double>& gaps) {
        return std::count_if(gaps.begin(), gaps.end(), [](double g) { return g >= 15.0; });
    };
    std::printf("%-46s %5d/%-5zu %5d/%-5zu\n", "  between paints of 15 ms or more", int(stretched(arrivalFrames.gaps)),
                arrivalFrames.gaps.size(), int(stretched(bareFrames.gaps)), bareFrames.gaps.size());
    return 0;
}
