/*
 * Replaces the global allocation operators so that each attempt gets a number from a per-thread
 * counter. `AllocationCounter` takes the difference of two readings, and `FailingAllocation` picks
 * the number that is to fail. Other threads are unaffected.
 */
#include "tests/common/Allocations.h"

#include <cstdlib>
#include <new>

namespace {

constexpr long kNever = -1;

thread_local long gAttempts = 0;
thread_local long gFailingAttempt = kNever;

} // namespace

AllocationCounter::AllocationCounter() : m_start(gAttempts) {}

long AllocationCounter::Count() const
{
    return gAttempts - m_start;
}

FailingAllocation::FailingAllocation(long successes)
{
    // With 10 attempts so far and 2 successes, numbers 10 and 11 succeed and 12 fails. `HasFailed`
    // turns true once the counter reaches 13.
    gFailingAttempt = gAttempts + successes;
}

FailingAllocation::~FailingAllocation()
{
    gFailingAttempt = kNever;
}

bool FailingAllocation::HasFailed() const
{
    return gAttempts > gFailingAttempt;
}

void* operator new(std::size_t size)
{
    for (;;) {
        // A retry after the handler has a new number, so it can succeed. `malloc(0)` may return
        // null, hence the 1.
        if (void* memory = gAttempts++ != gFailingAttempt ? std::malloc(size ? size : 1) : nullptr)
            return memory;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
