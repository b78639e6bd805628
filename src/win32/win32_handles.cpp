#include "win32_handles.h"

#include "system_library.h"

#include <mmsystem.h>

namespace panyura::win32 {

namespace {

// Why ntdll first: timeBeginPeriod(1) is this call underneath, and ntdll is in
// every process already, while winmm.dll and the DLLs it brings add some
// 0.4 MB to the working set. Resolution is in units of 100 ns.
using ResolutionCall = LONG(NTAPI*)(ULONG resolution, BOOLEAN set, ULONG* current);
constexpr ULONG oneMillisecond = 10000;

ResolutionCall resolutionCall() noexcept
{
    static const auto call = systemFunction<ResolutionCall>(GetModuleHandleW(L"ntdll.dll"), "NtSetTimerResolution");
    return call;
}

using PeriodCall = MMRESULT(WINAPI*)(UINT);

struct PeriodCalls {
    PeriodCall begin = nullptr;
    PeriodCall end = nullptr;
};

// Loads winmm.dll (from the system folder only) the first time ntdll refuses
// the fine period; it then stays loaded. When it cannot be loaded either,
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

FineTimerPeriod::Source beginFinePeriod() noexcept
{
    ULONG current = 0;
    if (resolutionCall() && resolutionCall()(oneMillisecond, TRUE, &current) >= 0)
        return FineTimerPeriod::Source::ntdll;
    if (periodCalls().begin && periodCalls().begin(1) == TIMERR_NOERROR) return FineTimerPeriod::Source::winmm;
    return FineTimerPeriod::Source::none;
}

}  // namespace

FineTimerPeriod::FineTimerPeriod() noexcept : source_(beginFinePeriod()) {}

FineTimerPeriod::~FineTimerPeriod()
{
    ULONG current = 0;
    if (source_ == Source::ntdll) resolutionCall()(oneMillisecond, FALSE, &current);
    if (source_ == Source::winmm) periodCalls().end(1);
}

}  // namespace panyura::win32
