// Under Wine: start-up and memory of a program against a reference program,
// both launched and watched from outside in exactly the same way.
//
//   bench_launch ROUNDS PROGRAM REFERENCE
//
// Start-up is timed from just before CreateProcessW to the first paint being
// done: the program's largest top-level window is visible, neither it nor
// any of its visible children waits for a paint (GetUpdateRect), and a
// WM_NULL sent to it has come back, so the program has finished painting and
// is back in its message loop. Rounds of the two programs alternate.
//
// Memory is the peak working set (GetProcessMemoryInfo): the reference's at
// its first paint; the program's over one whole game, played here by
// clicking whichever of its buttons is visible (BM_CLICK) and dismissing its
// boxes with their OK button, until it says goodbye and ends.
#include "bench_win32.h"
#include "text.h"
#include "win32_handles.h"

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using panyura::bench::median;
using panyura::bench::nowMs;

struct Process {
    panyura::win32::KernelHandle handle;
    DWORD id = 0;
    double launched = 0;
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process()
    {
        if (running()) TerminateProcess(handle.get(), 1);
    }
    bool running() const { return handle && WaitForSingleObject(handle.get(), 0) == WAIT_TIMEOUT; }
};

bool launch(const std::wstring& path, Process& process)
{
    std::wstring commandLine = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    process.launched = nowMs();
    const bool ok = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &started);
    process.handle.reset(started.hProcess);
    const panyura::win32::KernelHandle thread(started.hThread);
    process.id = started.dwProcessId;
    return ok;
}

struct Search {
    DWORD processId;
    HWND found = nullptr;
    long area = 0;
    std::wstring className;  // when set, only windows of this class
};

BOOL CALLBACK noteWindow(HWND window, LPARAM parameter) noexcept
{
    auto& s = *reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != s.processId || !IsWindowVisible(window)) return TRUE;
    if (!s.className.empty()) {
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (s.className != name) return TRUE;
    }
    RECT r;
    GetWindowRect(window, &r);
    const long area = (r.right - r.left) * (r.bottom - r.top);
    if (area > s.area) {
        s.area = area;
        s.found = window;
    }
    return TRUE;
}

// The process's largest visible top-level window (of a class, if given).
HWND findWindow(DWORD processId, const std::wstring& className = {})
{
    Search search{processId, nullptr, 0, className};
    EnumWindows(noteWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK noteVisibleChild(HWND child, LPARAM parameter) noexcept
{
    try {
        if (IsWindowVisible(child)) reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(child);
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}

std::vector<HWND> visibleChildren(HWND window)
{
    std::vector<HWND> children;
    EnumChildWindows(window, noteVisibleChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

bool paintPending(HWND window)
{
    if (GetUpdateRect(window, nullptr, FALSE)) return true;
    for (HWND child : visibleChildren(window))
        if (GetUpdateRect(child, nullptr, FALSE)) return true;
    return false;
}

// Waits until the process's main window is painted; returns it, or nullptr.
HWND waitForFirstPaint(const Process& process, double& visibleAt, double& paintedAt)
{
    visibleAt = 0;
    const double deadline = nowMs() + 20000;
    while (nowMs() < deadline && process.running()) {
        HWND window = findWindow(process.id);
        if (window && visibleAt == 0) visibleAt = nowMs();
        if (window && !paintPending(window)) {
            DWORD_PTR result = 0;
            if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result)) {
                paintedAt = nowMs();
                return window;
            }
        }
        Sleep(1);
    }
    return nullptr;
}

std::size_t peakWorkingSet(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(process, &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
}

void closeAndWait(const Process& process, HWND window)
{
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.handle.get(), 10000) == WAIT_TIMEOUT) TerminateProcess(process.handle.get(), 1);
}

struct Startup {
    bool ok = false;
    double visible = 0;  // ms from launch
    double painted = 0;
    std::size_t peak = 0;
};

Startup measureStartup(const std::wstring& path)
{
    Startup result;
    Process process;
    if (!launch(path, process)) return result;
    double visibleAt = 0, paintedAt = 0;
    HWND window = waitForFirstPaint(process, visibleAt, paintedAt);
    if (!window) return result;
    result.ok = true;
    result.visible = visibleAt - process.launched;
    result.painted = paintedAt - process.launched;
    result.peak = peakWorkingSet(process.handle.get());
    closeAndWait(process, window);
    return result;
}

// Waits until `done` holds or the process has ended; false after 10 s.
template <class Done>
bool waitUntil(const Process& process, Done done)
{
    const double deadline = nowMs() + 10000;
    while (nowMs() < deadline) {
        if (done() || !process.running()) return true;
        Sleep(1);
    }
    return false;
}

struct Game {
    bool ok = false;
    bool farewell = false;
    int clicks = 0;
    int boxes = 0;
    std::size_t peak = 0;
};

Game playWholeGame(const std::wstring& path)
{
    Game game;
    Process process;
    if (!launch(path, process)) return game;
    double visibleAt = 0, paintedAt = 0;
    HWND form = waitForFirstPaint(process, visibleAt, paintedAt);
    if (!form) return game;
    const DWORD id = process.id;
    int choice = 0;
    const double deadline = nowMs() + 60000;
    while (process.running() && game.clicks < 400 && nowMs() < deadline) {
        game.peak = std::max(game.peak, peakWorkingSet(process.handle.get()));
        if (HWND box = findWindow(id, L"#32770")) {
            HWND ok = nullptr;
            for (HWND child : visibleChildren(box)) {
                wchar_t name[16] = {};
                GetClassNameW(child, name, 16);
                if (std::wstring(name) == L"Button") ok = child;
            }
            if (!ok) break;
            ++game.boxes;
            PostMessageW(ok, BM_CLICK, 0, 0);
            if (!waitUntil(process, [&] { return !IsWindow(box) || !IsWindowVisible(box); })) break;
            continue;
        }
        if (!IsWindow(form)) {  // closing: the process is about to end
            Sleep(1);
            continue;
        }
        const std::vector<HWND> buttons = visibleChildren(form);
        if (buttons.empty()) {  // the arrival is running
            Sleep(1);
            continue;
        }
        HWND button = buttons[static_cast<std::size_t>(choice++) % buttons.size()];
        PostMessageW(button, BM_CLICK, 0, 0);
        ++game.clicks;
        if (!waitUntil(process, [&] { return !IsWindowVisible(button) || findWindow(id, L"#32770"); })) break;
    }
    if (process.running()) {
        if (IsWindow(form)) closeAndWait(process, form);
    } else {
        game.farewell = true;
    }
    game.ok = game.farewell;
    return game;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool playGame = argc == 4;
    if (!playGame && !(argc == 5 && std::strcmp(argv[4], "--no-game") == 0)) {
        std::fprintf(stderr, "usage: bench_launch ROUNDS PROGRAM REFERENCE [--no-game]\n");
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    const std::wstring program = panyura::text::fromUtf8(argv[2]);
    const std::wstring reference = panyura::text::fromUtf8(argv[3]);
    const panyura::win32::FineTimerPeriod finePolls;  // polls of 1 ms

    // One launch of each first: the first start of a prefix loads everything from disk.
    measureStartup(program);
    measureStartup(reference);
    std::vector<double> pVisible, pPainted, rVisible, rPainted;
    std::size_t referencePeak = 0, programStartPeak = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int which = 0; which < 2; ++which) {
            // Alternate which one goes first, so neither always follows the other's exit.
            const bool programNow = (round + which) % 2 == 0;
            const Startup s = measureStartup(programNow ? program : reference);
            if (!s.ok) {
                std::fprintf(stderr, "bench_launch: %s did not paint its window\n", programNow ? argv[2] : argv[3]);
                return 1;
            }
            (programNow ? pVisible : rVisible).push_back(s.visible);
            (programNow ? pPainted : rPainted).push_back(s.painted);
            std::size_t& peak = programNow ? programStartPeak : referencePeak;
            peak = std::max(peak, s.peak);
        }
    }

    const Game game = playGame ? playWholeGame(program) : Game{};

    // The two launches of a round follow each other within a second, so the
    // ratio of the pair sees the same load of the machine; the load drifts
    // over the rounds of a run.
    std::vector<double> paired;
    for (int round = 0; round < rounds; ++round) paired.push_back(pPainted[round] / rPainted[round]);

    const double pv = median(pVisible), pp = median(pPainted), rv = median(rVisible), rp = median(rPainted);
    std::printf("%-44s %10s %10s %10s\n", "start-up (launch to ...)", "program", "minimal", "ratio");
    std::printf("%-44s %10.1f %10.1f %10.3f  ms, median of %d\n", "window visible", pv, rv, pv / rv, rounds);
    std::printf("%-44s %10.1f %10.1f %10.3f  ms, median of %d\n", "first paint done", pp, rp, pp / rp, rounds);
    std::printf("%-44s %10s %10s %10.3f  median of the %d rounds' ratios\n", "first paint done, round by round", "", "",
                median(paired), rounds);
    const double mb = 1024.0 * 1024.0;
    std::printf("%-44s %10.2f %10.2f %+10.2f  MB\n", "peak working set at first paint", programStartPeak / mb,
                referencePeak / mb, (static_cast<double>(programStartPeak) - static_cast<double>(referencePeak)) / mb);
    if (!playGame) return 0;
    if (game.ok) {
        std::printf("%-44s %10.2f %10.2f %+10.2f  MB (%d clicks, %d boxes)\n", "peak working set over a whole game",
                    game.peak / mb, referencePeak / mb,
                    (static_cast<double>(game.peak) - static_cast<double>(referencePeak)) / mb, game.clicks,
                    game.boxes);
    } else {
        std::printf("%-44s did not end with the farewell (%d clicks, %d boxes)\n", "whole game", game.clicks,
                    game.boxes);
        return 1;
    }
    return 0;
}
