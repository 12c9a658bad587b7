/*
 * Starts the Linux shell on a script from a Windows program under Wine, whose drive Z is the Linux
 * root, and doesn't wait for it.
 */
#include "tests/desktop/Shell.h"

#include <stdexcept>

#include <windows.h>

void StartShellScript(const std::string& path)
{
    std::string commandLine = "/bin/sh \"" + path + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{}; // Stays empty: a Linux process has no handles.
    if (!CreateProcessA("Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        throw std::runtime_error("can't start the shell");
}
