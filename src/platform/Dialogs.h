#pragma once

#include "platform/Service.h"

namespace platform {

/// Modal error boxes without an owner window, and the debugger's output. None of them allocates.
class Dialogs {
public:
    static Dialogs& Native();

    virtual void ShowError(const char* title, const char* text) = 0;
    /// True for Retry, false for Cancel.
    virtual bool AskRetry(const char* title, const char* text) = 0;
    virtual void WriteToDebugger(const char* text) = 0;

protected:
    ~Dialogs() = default;
};

} // namespace platform
