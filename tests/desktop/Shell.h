#pragma once

// Commands for the Linux shell, also from a test that runs under Wine.

#include <functional>
#include <string>

struct ShellResult {
    int status;
    std::string output; ///< Standard output and standard error together.
};

/// Runs `command` to its end, calling `meanwhile` every few milliseconds.
ShellResult RunShell(const std::string& command, const std::function<void()>& meanwhile = {});

/// A name for a temporary file that no other call gives. `scripts/isolate` removes the files.
std::string TemporaryPath(const std::string& ending);

std::string ReadFile(const std::string& path);

/// Starts /bin/sh on a script, and doesn't wait for it. There is one of these for each system.
void StartShellScript(const std::string& path);
