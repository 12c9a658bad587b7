/*
 * Writes each command to a script of its own, starts that without waiting, and polls until its
 * status file appears. ZIL2_SCRATCH has to name a folder for these files.
 */
#include "tests/desktop/Shell.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Wine can start a Linux program but not wait for it, so the outcome comes back in files.
ShellResult RunShell(const std::string& command, const std::function<void()>& meanwhile)
{
    const std::string script = TemporaryPath(".sh");
    // The stream is a temporary, so the script is closed before it starts. The status is written
    // last and renamed into place, so once it is visible, it and the output are complete.
    std::ofstream(script, std::ios::binary) << "(\n"
                                            << command << "\n) </dev/null >\"$0.output\" 2>&1\n"
                                            << R"(echo $? >"$0.new" && mv "$0.new" "$0.status")";
    StartShellScript(script);
    while (!std::ifstream(script + ".status")) {
        if (meanwhile)
            meanwhile();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return {std::stoi(ReadFile(script + ".status")), ReadFile(script + ".output")};
}

std::string TemporaryPath(const std::string& ending)
{
    static std::atomic<int> count{0};
    const char* folder = std::getenv("ZIL2_SCRATCH");
    if (!folder)
        throw std::runtime_error("run this program through ctest or scripts/isolate");
    // The first call, for ".sh", gives "/1.sh" in that folder.
    return folder + ("/" + std::to_string(++count)) + ending;
}

std::string ReadFile(const std::string& path)
{
    std::ostringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
}
