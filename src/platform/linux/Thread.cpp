/*
 * Builds threads on `std::thread` and locks on pthreads. A started thread belongs to its
 * `JoiningThread`, and the lock is a recursive mutex that lives inside the bytes of
 * `CriticalSection`, so its address must not change.
 */
#include "platform/Thread.h"

#include <system_error>
#include <thread>

#include <pthread.h>

namespace platform {
namespace {

class JoiningThread final : public Thread {
public:
    JoiningThread(ThreadStarter::Procedure procedure, void* argument) : m_thread(procedure, argument) {}
    // The procedure has to return by itself, as nothing here tells it to stop. The thread can't
    // destroy its own object, because it would wait for itself.
    ~JoiningThread() override { m_thread.join(); }

private:
    std::thread m_thread;
};

class PosixThreadStarter final : public ThreadStarter {
    std::unique_ptr<Thread> Start(Procedure procedure, void* argument) override
    {
        try {
            // `std::thread` throws when the system refuses another thread; the caller gets null
            // instead.
            return std::make_unique<JoiningThread>(procedure, argument);
        } catch (const std::system_error&) {
            return nullptr;
        }
    }
};

pthread_mutex_t* AsMutex(std::byte* storage)
{
    return reinterpret_cast<pthread_mutex_t*>(storage);
}

} // namespace

ThreadStarter& ThreadStarter::Native()
{
    static constinit PosixThreadStarter starter;
    return starter;
}

CriticalSection::CriticalSection()
{
    static_assert(sizeof(pthread_mutex_t) <= sizeof(m_native));
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(AsMutex(m_native), &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CriticalSection::~CriticalSection()
{
    pthread_mutex_destroy(AsMutex(m_native));
}

void CriticalSection::Enter()
{
    pthread_mutex_lock(AsMutex(m_native));
}

bool CriticalSection::TryEnter()
{
    // Also succeeds when the calling thread already holds the lock. Each success needs its own
    // `Leave`.
    return pthread_mutex_trylock(AsMutex(m_native)) == 0;
}

void CriticalSection::Leave()
{
    pthread_mutex_unlock(AsMutex(m_native));
}

ThreadId CurrentThreadId()
{
    return pthread_self();
}

void LowerThreadPriority() {}

void MaskFloatingPointExceptions() {}

} // namespace platform
