/*
 * Lets the user decide whether a failed allocation is tried again, and installs that question as
 * the handler of `new`.
 */
#include "support/OutOfMemory.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <new>

int OutOfMemoryHandler()
{
    constexpr uint32_t kTimeToFreeMemoryMs = 1000;
    const bool retry = platform::Use<platform::Dialogs>().AskRetry(
        "Out of Memory Error",
        "A memory allocation has failed.  Close some applications and click Retry, or click Cancel.");
    platform::Sleep(kTimeToFreeMemoryMs);
    return retry ? 1 : 0;
}

void InstallOutOfMemoryHandler()
{
    std::set_new_handler([] {
        // After a normal return `new` tries again and, if it fails, calls the handler again; only
        // the exception ends this.
        if (!OutOfMemoryHandler())
            throw std::bad_alloc();
    });
}
