/*
 * Counts milliseconds on the standard library's steady clock, which setting the system time
 * doesn't move.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

class MonotonicClock final : public Clock {
    uint32_t TickCount() override
    {
        const auto uptime = std::chrono::steady_clock::now().time_since_epoch();
        // The cast keeps the low 32 bits: 4294967296 ms reads as 0, and unsigned differences stay
        // right across that point.
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(uptime).count());
    }

    void Sleep(uint32_t milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
};

} // namespace

Clock& Clock::Native()
{
    static constinit MonotonicClock clock;
    return clock;
}

} // namespace platform
