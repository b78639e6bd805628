#include "win32_handles.h"

#include <mmsystem.h>

namespace panyura::win32 {

FineTimerPeriod::FineTimerPeriod() noexcept : active_(timeBeginPeriod(1) == TIMERR_NOERROR) {}

FineTimerPeriod::~FineTimerPeriod()
{
    if (active_) timeEndPeriod(1);
}

}  // namespace panyura::win32
