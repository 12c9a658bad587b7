#pragma once

// Linking zil2_test_allocations replaces `operator new` with one that can be watched and made to fail.

/// Counts the calling thread's allocations for as long as it lives.
class AllocationCounter {
public:
    AllocationCounter();
    long Count() const;

private:
    long m_start;
};

/// While it lives, one attempt to allocate fails on the calling thread: the one after `successes` others. The failure
/// goes to the new-handler as a real one would.
class FailingAllocation {
public:
    explicit FailingAllocation(long successes);
    ~FailingAllocation();

    bool HasFailed() const;
};
