#pragma once

#include "support/Lock.h"

/// Lets one piece of work at a time design filters or replace the signal objects. `processReplacing` never takes it;
/// a host that resumes the effect on its audio thread waits there for its turn.
class SignalWorkLock {
    friend class SignalWork;

    VSTGUI::Lock m_lock;
    bool m_inUse = false;
};

/// A turn at such work, for this object's lifetime. Converts to whether the turn was granted.
///
/// A thread that is already at work is refused. It can get here again because the out-of-memory box keeps the
/// thread's windows, and so its idle calls, running.
class SignalWork {
public:
    enum Patience { kWaitForTurn, kOnlyIfFree };

    SignalWork(SignalWorkLock& work, Patience patience)
    {
        if (patience == kWaitForTurn)
            work.m_lock.HoldLock();
        else if (!work.m_lock.TryHoldLock())
            return;

        if (work.m_inUse) {
            work.m_lock.ReleaseLock();
            return;
        }
        work.m_inUse = true;
        m_granted = &work;
    }

    ~SignalWork()
    {
        if (!m_granted)
            return;
        m_granted->m_inUse = false;
        m_granted->m_lock.ReleaseLock();
    }

    SignalWork(const SignalWork&) = delete;
    SignalWork& operator=(const SignalWork&) = delete;

    explicit operator bool() const { return m_granted != nullptr; }

private:
    SignalWorkLock* m_granted = nullptr;
};
