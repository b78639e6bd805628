#include "win32_handles.h"

#include <mmsystem.h>

namespace panyura::win32 {

namespace {

using PeriodCall = MMRESULT(WINAPI*)(UINT);

struct PeriodCalls {
    PeriodCall begin = nullptr;
    PeriodCall end = nullptr;
};

// winmm.dll, and what it loads in turn, is loaded by the first pause that asks
// for the fine period, not at start-up, where it cost a measurable part of the
// time to the first paint. From the system folder only, by its full path, so
// that no file of that name beside the exe is loaded instead. It stays loaded.
// When it cannot be loaded, pauses run at the default period.
const PeriodCalls& periodCalls() noexcept
{
    static const PeriodCalls calls = []() noexcept {
        PeriodCalls found;
        wchar_t folder[MAX_PATH];
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH - 12) return found;
        wchar_t path[MAX_PATH];
        wsprintfW(path, L"%s\\winmm.dll", folder);
        HMODULE winmm = LoadLibraryW(path);
        if (!winmm) return found;
        // Through void (*)(), the one function type any other converts to without a warning.
        auto call = [winmm](const char* name) {
            return reinterpret_cast<PeriodCall>(reinterpret_cast<void (*)()>(GetProcAddress(winmm, name)));
        };
        found.begin = call("timeBeginPeriod");
        found.end = call("timeEndPeriod");
        if (!found.begin || !found.end) found = {};
        return found;
    }();
    return calls;
}

}  // namespace

FineTimerPeriod::FineTimerPeriod() noexcept : active_(periodCalls().begin && periodCalls().begin(1) == TIMERR_NOERROR)
{
}

FineTimerPeriod::~FineTimerPeriod()
{
    if (active_) periodCalls().end(1);
}

}  // namespace panyura::win32
