/*
 * Implements threads, critical sections and per-thread settings on Win32. A started thread runs
 * its procedure through a static trampoline that receives the thread object, and destroying that
 * object waits for the procedure to finish. The critical sections live in raw bytes inside the
 * portable class, which keeps the Windows headers out of its interface.
 */
#include "platform/Thread.h"

#include <float.h>
#include <windows.h>

namespace platform {
namespace {

class Win32Thread final : public Thread {
public:
    Win32Thread(ThreadStarter::Procedure procedure, void* argument) : m_procedure(procedure), m_argument(argument)
    {
        // Run may begin before this constructor returns, so the two fields that it reads are set
        // in the initializer list.
        m_handle = CreateThread(nullptr, 0, Run, this, 0, nullptr);
        if (m_handle)
            SetThreadPriority(m_handle, THREAD_PRIORITY_HIGHEST);
    }

    ~Win32Thread() override
    {
        if (!m_handle)
            return;
        // Run reads its fields through the object, which must therefore outlive it. The wait has
        // no limit: the procedure has to end by itself, and must not destroy its own thread
        // object.
        WaitForSingleObject(m_handle, INFINITE);
        CloseHandle(m_handle);
    }

    bool WasStarted() const { return m_handle != nullptr; }

private:
    static DWORD WINAPI Run(void* self)
    {
        const auto* thread = static_cast<Win32Thread*>(self);
        return thread->m_procedure(thread->m_argument);
    }

    ThreadStarter::Procedure m_procedure;
    void* m_argument;
    HANDLE m_handle = nullptr;
};

class Win32ThreadStarter final : public ThreadStarter {
    std::unique_ptr<Thread> Start(Procedure procedure, void* argument) override
    {
        auto thread = std::make_unique<Win32Thread>(procedure, argument);
        // The failed object holds no handle, so its destructor returns without waiting.
        if (!thread->WasStarted())
            return nullptr;
        return thread;
    }
};

CRITICAL_SECTION* AsSection(std::byte* storage)
{
    return reinterpret_cast<CRITICAL_SECTION*>(storage);
}

} // namespace

ThreadStarter& ThreadStarter::Native()
{
    static constinit Win32ThreadStarter starter;
    return starter;
}

CriticalSection::CriticalSection()
{
    static_assert(sizeof(CRITICAL_SECTION) <= sizeof(m_native));
    InitializeCriticalSection(AsSection(m_native));
}

CriticalSection::~CriticalSection()
{
    DeleteCriticalSection(AsSection(m_native));
}

void CriticalSection::Enter()
{
    EnterCriticalSection(AsSection(m_native));
}

bool CriticalSection::TryEnter()
{
    // Also succeeds when the calling thread already holds the section; each success needs its own
    // Leave.
    return TryEnterCriticalSection(AsSection(m_native));
}

void CriticalSection::Leave()
{
    LeaveCriticalSection(AsSection(m_native));
}

ThreadId CurrentThreadId()
{
    return GetCurrentThreadId();
}

void LowerThreadPriority()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

void MaskFloatingPointExceptions()
{
    // Only the x87 unit has a precision setting; asking for one on 64-bit Windows is an error.
    constexpr unsigned kPrecisionMask = sizeof(void*) == 4 ? _MCW_PC : 0;
    // A set exception bit turns that trap off, so 1.0 / 0.0 yields infinity instead of stopping
    // the program. The second argument selects the bits to change; on 64-bit Windows it leaves out
    // precision, and _PC_53 has no effect. The setting covers the calling thread only.
    _controlfp(_MCW_EM | _PC_53, _MCW_EM | kPrecisionMask);
    _clearfp();
}

} // namespace platform
