#include "win32_handles.h"

#include "system_library.h"

#include <mmsystem.h>

namespace panyura::win32 {

namespace {

using PeriodCall = MMRESULT(WINAPI*)(UINT);

struct PeriodCalls {
    PeriodCall begin = nullptr;
    PeriodCall end = nullptr;
};

// Loads winmm.dll (from the system folder only) at the first pause that asks
// for the fine period; it then stays loaded. Why not at start-up: it cost a
// measurable part of the time to the first paint. When it cannot be loaded,
// pauses run at the default period.
const PeriodCalls& periodCalls() noexcept
{
    static const PeriodCalls calls = []() noexcept {
        PeriodCalls found;
        HMODULE winmm = loadSystemLibrary(L"winmm.dll");
        found.begin = systemFunction<PeriodCall>(winmm, "timeBeginPeriod");
        found.end = systemFunction<PeriodCall>(winmm, "timeEndPeriod");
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
