/*
 * Shows errors and retry questions in message boxes without an owner window; each blocks its
 * caller until the user answers.
 */
#include "platform/Dialogs.h"

#include <windows.h>

namespace platform {
namespace {

class MessageBoxes final : public Dialogs {
    void ShowError(const char* title, const char* text) override
    {
        MessageBoxA(nullptr, text, title, MB_OK | MB_ICONHAND);
    }

    bool AskRetry(const char* title, const char* text) override
    {
        // Closing the box counts as Cancel and a failure to show it returns 0, so both mean no
        // retry.
        return MessageBoxA(nullptr, text, title, MB_RETRYCANCEL | MB_ICONHAND) == IDRETRY;
    }

    void WriteToDebugger(const char* text) override { OutputDebugStringA(text); }
};

} // namespace

Dialogs& Dialogs::Native()
{
    static constinit MessageBoxes dialogs;
    return dialogs;
}

} // namespace platform
