#pragma once

#include <source_location>

/// The trace hook. It does nothing; it is the one place for a breakpoint on every swallowed exception.
void TraceCaughtException(const char* functionSignature);

/// The failure convention: runs `body`, and on any exception traces the caller's signature and returns `fallback`.
/// Every call in from the host, the window system or a thread goes through here.
template <class Result, class Body>
Result Guarded(Result fallback, Body&& body, std::source_location caller = std::source_location::current()) noexcept
{
    try {
        return body();
    } catch (...) {
        TraceCaughtException(caller.function_name());
        return fallback;
    }
}

/// The same for a body without a result. True when the body ran to its end.
template <class Body>
bool Guarded(Body&& body, std::source_location caller = std::source_location::current()) noexcept
{
    const auto run = [&] {
        body();
        return true;
    };
    return Guarded(false, run, caller);
}
