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

// winmm.dll, and what it loads in turn, is loaded by the first pause that asks
// for the fine period, not at start-up, where it cost a measurable part of the
// time to the first paint. From the system folder only (loadSystemLibrary). It
// stays loaded. When it cannot be loaded, pauses run at the default period.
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
