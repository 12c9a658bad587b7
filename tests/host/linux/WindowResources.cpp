/*
 * Counts the open file descriptors of the process, including the one the directory iterator itself
 * holds meanwhile.
 */
#include "tests/host/WindowResources.h"

#include <filesystem>

int CountWindowSystemResources()
{
    const std::filesystem::directory_iterator descriptors("/proc/self/fd");
    return static_cast<int>(std::distance(begin(descriptors), end(descriptors)));
}
