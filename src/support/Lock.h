#pragma once

#include "platform/Thread.h"

namespace VSTGUI {

/// A lock between threads. Its holder may take it again, and must release it as often.
class Lock {
public:
    void HoldLock() { m_section.Enter(); }
    /// [audio] Takes the lock only if that needs no waiting.
    bool TryHoldLock() { return m_section.TryEnter(); }
    void ReleaseLock() { m_section.Leave(); }

private:
    platform::CriticalSection m_section;
};

} // namespace VSTGUI

/// Holds a lock for its own lifetime.
class LockHolder {
public:
    explicit LockHolder(VSTGUI::Lock* lock) : m_lock(lock) { m_lock->HoldLock(); }
    ~LockHolder() { m_lock->ReleaseLock(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    VSTGUI::Lock* m_lock;
};

/// Holds a lock for its own lifetime if it was free; converts to whether it was.
class TryLockHolder {
public:
    explicit TryLockHolder(VSTGUI::Lock* lock) : m_lock(lock->TryHoldLock() ? lock : nullptr) {}
    ~TryLockHolder()
    {
        if (m_lock)
            m_lock->ReleaseLock();
    }
    TryLockHolder(const TryLockHolder&) = delete;
    TryLockHolder& operator=(const TryLockHolder&) = delete;

    explicit operator bool() const { return m_lock != nullptr; }

private:
    VSTGUI::Lock* m_lock;
};
