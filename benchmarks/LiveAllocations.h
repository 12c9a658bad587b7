#pragma once

// Linking LiveAllocations.cpp replaces `operator new` and `operator delete` with ones that keep count.

/// What `operator new` has handed out and not yet got back, on all threads.
struct LiveAllocations {
    static LiveAllocations Now();

    long count;
    long bytes; ///< as the allocator rounds them
    long made;  ///< every allocation so far, freed or not
};
