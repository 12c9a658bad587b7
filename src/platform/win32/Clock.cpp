/*
 * Serves the clock interface from the Win32 tick counter, which wraps to zero after about 49.7
 * days, and from the system's sleep.
 */
#include "platform/Clock.h"

#include <windows.h>

namespace platform {
namespace {

class TickClock final : public Clock {
    uint32_t TickCount() override { return ::GetTickCount(); }
    void Sleep(uint32_t milliseconds) override { ::Sleep(milliseconds); }
};

} // namespace

Clock& Clock::Native()
{
    static constinit TickClock clock;
    return clock;
}

} // namespace platform
