#pragma once

#include "platform/Service.h"

#include <cstdint>

namespace platform {

class Clock {
public:
    static Clock& Native();

    virtual uint32_t TickCount() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;

protected:
    ~Clock() = default;
};

/// [any] Milliseconds since the system started. The count wraps after 49 days, so compare only differences.
inline uint32_t TickCount()
{
    return Use<Clock>().TickCount();
}

inline void Sleep(uint32_t milliseconds)
{
    Use<Clock>().Sleep(milliseconds);
}

} // namespace platform
