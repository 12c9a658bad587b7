/*
 * Keeps atomic totals of heap blocks and bytes that all threads share, so subtracting one snapshot
 * from a later one shows what the work between them allocated.
 */
#include "benchmarks/LiveAllocations.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> gCount{0};
std::atomic<long> gBytes{0};
std::atomic<long> gMade{0};

} // namespace

LiveAllocations LiveAllocations::Now()
{
    return {gCount, gBytes, gMade};
}

void* operator new(std::size_t size)
{
    void* memory = std::malloc(size ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    ++gCount;
    ++gMade;
    // Usable size, because a plain delete has no other figure to subtract.
    gBytes += static_cast<long>(malloc_usable_size(memory));
    return memory;
}

void operator delete(void* memory) noexcept
{
    if (!memory)
        return;
    --gCount;
    gBytes -= static_cast<long>(malloc_usable_size(memory));
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    operator delete(memory);
}
