#pragma once

#include "platform/Service.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

/// A running thread. Destroying it waits for the thread to end.
class Thread {
public:
    virtual ~Thread() = default;
};

class ThreadStarter {
public:
    using Procedure = unsigned (*)(void* argument);

    static ThreadStarter& Native();

    /// Runs `procedure` on a new thread, on Windows at the highest normal priority. Null when that fails.
    virtual std::unique_ptr<Thread> Start(Procedure procedure, void* argument) = 0;

protected:
    ~ThreadStarter() = default;
};

/// A lock that its holder may enter again.
class CriticalSection {
public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter();
    bool TryEnter();
    void Leave();

private:
    alignas(8) std::byte m_native[48];
};

using ThreadId = uintptr_t;
constexpr ThreadId kNoThread = 0;

/// [any] Unlike `std::this_thread::get_id` on Windows, never allocates on a thread of the host's.
ThreadId CurrentThreadId();

/// For its own lifetime, names the calling thread in `thread`, and then gives back the one named before. Marks nest
/// on one thread only: where the marks of two threads overlap, the one that ends last names the other thread again.
class ThreadMark {
public:
    explicit ThreadMark(std::atomic<ThreadId>& thread)
        : m_thread(thread), m_previous(thread.exchange(CurrentThreadId()))
    {
    }
    ~ThreadMark() { m_thread = m_previous; }
    ThreadMark(const ThreadMark&) = delete;
    ThreadMark& operator=(const ThreadMark&) = delete;

private:
    std::atomic<ThreadId>& m_thread;
    const ThreadId m_previous;
};

/// Sets the calling thread's priority to below normal. Does nothing on Linux.
void LowerThreadPriority();

/// Masks every floating-point exception of the calling thread, selects 53-bit precision and clears the status.
/// Does nothing on Linux.
void MaskFloatingPointExceptions();

} // namespace platform
