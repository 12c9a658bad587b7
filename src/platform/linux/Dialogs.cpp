/*
 * Sends errors and debugger output alike to standard error, without opening a window.
 */
#include "platform/Dialogs.h"

#include <cstdio>

namespace platform {
namespace {

class StandardErrorDialogs final : public Dialogs {
    void ShowError(const char* title, const char* text) override { std::fprintf(stderr, "%s: %s\n", title, text); }

    bool AskRetry(const char* title, const char* text) override
    {
        ShowError(title, text);
        // Nobody is asked here, so the answer is Cancel, and a caller that loops on Retry stops.
        return false;
    }

    void WriteToDebugger(const char* text) override { std::fputs(text, stderr); }
};

} // namespace

Dialogs& Dialogs::Native()
{
    static constinit StandardErrorDialogs dialogs;
    return dialogs;
}

} // namespace platform
